#pragma once
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

// The one error manager of every libjpeg call in the tree, and the one place that calls setjmp.
// libjpeg reports a fatal error by calling error_exit, which must not return: ours jumps back to
// CallCatching, over the frames of the work it ran and of the library. So, as in libjpeg's own
// example, that work owns nothing with a destructor, every libjpeg object it uses lives in its
// caller's frame, and no exception is thrown inside it: an error becomes a C++ exception only
// once CallCatching has returned.
struct TJpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool damaged;                  // a warning said that data were missing or corrupt
    char message[JMSG_LENGTH_MAX]; // libjpeg's text of the fatal error
};

// Installs errors as the error manager of the libjpeg object that takes the result as its err.
jpeg_error_mgr* InstallErrors(TJpegErrors& errors);

// Runs work(context); false when libjpeg ended it with a fatal error, whose code is then in
// errors.manager.msg_code and whose text is in errors.message.
bool CallCatching(TJpegErrors& errors, void (*work)(void* context), void* context);

// Ends the work under way as a fatal error would: for a hook that libjpeg calls.
[[noreturn]] void StopDecoding(j_common_ptr cinfo);
