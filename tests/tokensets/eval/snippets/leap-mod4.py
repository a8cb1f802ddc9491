# Paraphrased from: https://github.com/Jaswanth-Kumar-2007/OpenSource-Hunt/issues/135
def is_leap_year(year):
    return year % 4 == 0
