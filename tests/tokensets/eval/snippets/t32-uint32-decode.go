// Paraphrased from: https://github.com/ClickHouse/clickhouse-go/pull/384
func decodeDateTime(b []byte) time.Time {
	v := int32(binary.LittleEndian.Uint32(b))
	return time.Unix(int64(v), 0)
}
