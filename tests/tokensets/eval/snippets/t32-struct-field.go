// Paraphrased from: https://github.com/WuKongIM/WuKongIM/issues/435
type RecvPacket struct {
	MessageID int64
	Timestamp int32 // server time of the message, in seconds
	ChannelID string
}
