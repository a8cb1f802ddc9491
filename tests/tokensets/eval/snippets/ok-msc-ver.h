// Source: own example of the safe idiom, no public report
#if defined(_MSC_VER) && _MSC_VER >= 1900
#define HAS_SNPRINTF 1
#endif
