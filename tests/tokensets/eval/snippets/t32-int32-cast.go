// Paraphrased from: https://github.com/golang/go/issues/35991
ts, _ := time.Parse("2006-01-02", value)
record.Created = int32(ts.Unix())
