// Source: own example of the safe idiom, no public report
/* Copyright (C) 1998-2024 Example Project contributors. */
