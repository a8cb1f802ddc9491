// Paraphrased from: https://github.com/octokit/webhooks.net/issues/590
private static DateTimeOffset HandleNumber(Utf8JsonReader reader)
    => DateTimeOffset.FromUnixTimeSeconds(reader.GetInt32());
