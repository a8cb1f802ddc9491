// Paraphrased from: https://github.com/edgexfoundry/edgex-go/issues/4845
event := Event{
	DeviceName: name,
	Origin:     int(time.Now().Unix()),
}
