// ITU-T T.4 run-length codes as "0"/"1" texts, shared by the fax decoder
// and the TIFF writer. Index = run length (terminating) or run / 64 - 1
// (make-up); the extended make-up codes (1792, 1856, ..., 2560) serve both
// colours.
#pragma once

extern const char *const t4_white_term[64];
extern const char *const t4_white_makeup[27];
extern const char *const t4_black_term[64];
extern const char *const t4_black_makeup[27];
extern const char *const t4_ext_makeup[13];
