# Source: own example of the safe idiom, no public report
payload = struct.pack("<q", int(time.time()))
