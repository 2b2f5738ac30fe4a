#include "picture/JpegErrors.h"

// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

[[noreturn]] void JumpOut(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<TJpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// The warnings that say libjpeg met data that were not there or were damaged, and filled in the
// rest of the picture; the others (an unknown JFIF version, a bad thumbnail, stray bytes between
// markers) leave every pixel as the file meant it.
bool SaysDamaged(int code) {
    switch (code) {
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
        return true;
    default:
        return false;
    }
}

// Warnings are not the user's business: the picture shows as far as it decodes. Nothing is
// printed; the damage is noted for the checker.
void NoteMessage(j_common_ptr cinfo, int level) {
    if (level < 0) {
        auto* errors = reinterpret_cast<TJpegErrors*>(cinfo->err);
        ++errors->manager.num_warnings;
        errors->damaged = errors->damaged || SaysDamaged(errors->manager.msg_code);
    }
}

} // namespace

jpeg_error_mgr* InstallErrors(TJpegErrors& errors) {
    jpeg_error_mgr* manager = jpeg_std_error(&errors.manager);
    manager->error_exit = JumpOut;
    manager->emit_message = NoteMessage;
    errors.damaged = false;
    errors.message[0] = '\0';
    return manager;
}

bool CallCatching(TJpegErrors& errors, void (*work)(void* context), void* context) {
    if (setjmp(errors.jump) != 0) {
        return false;
    }
    work(context);
    return true;
}

void StopDecoding(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<TJpegErrors*>(cinfo->err)->jump, 1);
}
