/*
 * Reads a file through ReadFileLimited and hands it on as text, or as a reason it could not be
 * read.
 */
#include "host/storage/ContentFile.h"

namespace storage {

TextRead ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes) {
    ReadResult file = ReadFileLimited(path, maxBytes);
    TextRead read;
    read.status = file.status;
    switch (file.status) {
        case ReadStatus::Ok:
            // The bytes are copied as they stand, with no UTF-8 check.
            read.text.assign(file.bytes.begin(), file.bytes.end());
            break;
        case ReadStatus::NotFound:
            read.why = "no such file";
            break;
        case ReadStatus::TooLarge:
            read.why = "larger than " + std::to_string(maxBytes) +
                       " bytes, the most a file of its kind may hold";
            break;
        case ReadStatus::Failed:
            // Unlike the two reasons above, this one already names the path.
            read.why = file.error;
            break;
    }
    return read;
}

}  // namespace storage
