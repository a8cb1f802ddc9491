# Paraphrased from: https://github.com/opensanctions/opensanctions/pull/5319
def parse_birth_date(value):
    return datetime.strptime(value, "%d.%m.%y").date()
