// Paraphrased from: https://github.com/Corsinvest/cv4pve-api-dotnet/pull/73
/// <summary>Last successful sync, in seconds since the epoch.</summary>
public int LastSync { get; set; }
