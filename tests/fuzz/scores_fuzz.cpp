// libFuzzer target: any bytes read as a score table, and any text read as a stored
// setting, must convert without a crash or a sanitizer report, and what converts must
// come back unchanged:
//   - every whole record of the bytes decodes and encodes back to the same 44 bytes;
//   - a stored number that converts, written back as the program writes numbers, reads
//     back as the same number; a leading number and a Boolean convert without harm;
//   - any text assigned to a record's fields is stored as the same bytes again after a
//     read.
#include "app/score_record.h"
#include "app/setting_text.h"
#include "platform/recordfile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> image(data, data + size);
    for (int k = 1; k <= 21; ++k) {
        const auto bytes = platform::RecordAt(image, k, app::ScoreRecordLength);
        if (!bytes) break;
        const app::ScoreRecord r = app::DecodeScoreRecord(
            std::span<const uint8_t, app::ScoreRecordLength>(bytes->data(), app::ScoreRecordLength));
        const app::ScoreRecordBytes back = app::EncodeScoreRecord(r);
        if (!std::equal(back.begin(), back.end(), bytes->begin())) std::abort();
    }

    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto n = app::SettingNumber(text)) {
        if (app::SettingNumber(std::to_string(*n)) != n) std::abort();
        if (*n != 0 && app::SettingBoolean(text) != true) std::abort();
    }
    (void)app::LeadingNumber(text);
    (void)app::SettingBoolean(text);

    app::ScoreRecord r;
    r.Name = app::FixedText(text, 20);
    r.Date = app::FixedText(text, 10);
    const app::ScoreRecordBytes enc = app::EncodeScoreRecord(r);
    if (app::EncodeScoreRecord(app::DecodeScoreRecord(enc)) != enc) std::abort();
    return 0;
}
