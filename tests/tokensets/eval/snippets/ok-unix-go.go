// The fixed form, from: https://github.com/golang/go/issues/35991
ts := time.Now().Unix()
