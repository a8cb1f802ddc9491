# Paraphrased from: https://github.com/scrapinghub/dateparser/issues/420
def read_row(row):
    when = datetime.strptime(row["date"], "%m/%d/%y")
    return when, row["amount"]
