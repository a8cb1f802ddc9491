# Source: own example of the safe idiom, no public report
stamp = datetime.now().strftime("%Y%m%d")
