/*
 * Opens one CP1251 converter on the first call and never closes it.
 */
#include "GconvPin.h"

#include <iconv.h>

void PinCp1251Converter() {
    static const iconv_t pinned = iconv_open("UTF-8", "CP1251");
    (void)pinned;
}
