#include "core/WholeWrite.h"

bool WholeWrite::write(QFileDevice &file, QByteArrayView data)
{
    while (!data.isEmpty()) {
        const qint64 written = file.write(data.data(), data.size());
        if (written <= 0) {
            // A buffered write fails without a reason; writing out the buffer gives it.
            file.flush();
            return false;
        }
        // What the system took only in part is written again: that write fails with the reason.
        data = data.sliced(written);
    }
    return true;
}
