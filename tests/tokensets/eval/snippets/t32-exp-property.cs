// Paraphrased from: https://github.com/liveservices/LiveSDK-for-Windows/issues/1
[DataMember(Name = "exp")]
private int expUnixTime { get; set; }
