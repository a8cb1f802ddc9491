// Adapted from Objective-C code in: https://github.com/alibaba/youku-sdk-tool-woodpecker/pull/15
val stamp = DateTimeFormatter.ofPattern("YYYY年MM月dd日").format(now)
