// The fixed form, from: https://github.com/dotnet/runtime/issues/108712
long unix = DateTimeOffset.UtcNow.ToUnixTimeSeconds();
