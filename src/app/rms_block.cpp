/*
 * Translates RMSBlock to and from its fixed 40780-byte little-endian image and supplies the checks
 * a loader can run on that image. Encode and Decode walk the same offset table: the header fields
 * first, then ten profile slots of 4075 bytes each. A layout change must therefore touch both of
 * them and the static_asserts that pin the table. Text fields pass through RMSProfile::HeldText
 * both on the way in and on the way out, and the Count functions read the raw image to report how
 * many texts that treatment cut or changed. Reset, IsEmpty and CountHeldProfiles work on the
 * decoded block.
 */
#include "app/rms_block.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/text/utf.h"
#include "platform/codecs/little_endian.h"

namespace {
// Offsets in the block.
constexpr size_t kMagicAt = 0;
constexpr size_t kVersionAt = 4;
// Bytes 8 to 11 are only carried through: Encode writes back whatever Decode read.
constexpr size_t kReservedAt = 8;
constexpr size_t kFullScreenAt = 12;
// A single byte carried through the same way, which places the two volume floats at 14 and 18.
constexpr size_t kReservedByteAt = 13;
constexpr size_t kSoundVolumeAt = 14;
constexpr size_t kMusicVolumeAt = 18;
constexpr size_t kProfileCountAt = 22;
constexpr size_t kCurrentProfileAt = 26;
// Profile slot i starts at 30 + 4075 * i, so slot 9 ends at 30 + 40750 = 40780, the block size.
constexpr size_t kProfilesAt = 30;
// Offsets in a profile.
constexpr size_t kProfileSize = 4075;
// Each text field takes 25 bytes, 24 of text and one for a terminator, which puts name, language
// and location at 0, 25 and 50.
constexpr size_t kTextSize = RMSProfile::kMaxTextLength + 1;
constexpr size_t kNameAt = 0;
constexpr size_t kLanguageAt = kNameAt + kTextSize;
constexpr size_t kLocationAt = kLanguageAt + kTextSize;
// Level records start at 75. Then 200 records of 12 bytes put the game variables at 2475, and 300
// values of 4 bytes put the trophies at 3675.
constexpr size_t kLevelsAt = kLocationAt + kTextSize;
constexpr size_t kLevelRecordSize = 12;
constexpr size_t kGameVariablesAt = kLevelsAt + kLevelRecordSize * RMSProfile::kLevelCount;
constexpr size_t kTrophiesAt = kGameVariablesAt + 4 * RMSProfile::kGameVariableCount;

// These asserts stop the build if a count in RMSProfile changes without this table following it,
// since saved files depend on these offsets.
static_assert(kLevelsAt == 75 && kGameVariablesAt == 2475 && kTrophiesAt == 3675, "profile layout");
static_assert(kTrophiesAt + 4 * RMSProfile::kTrophyCount == kProfileSize, "profile size");
static_assert(kProfilesAt + kProfileSize * RMSBlock::kMaxProfiles == RMSBlock::kSize, "block size");

// Signed values are stored as their two's complement bit pattern, so -1 goes out as 0xFFFFFFFF and
// comes back as -1.
void StoreInt(uint8_t* p, int32_t value) { platform::Store32(p, static_cast<uint32_t>(value)); }
int32_t LoadInt(const uint8_t* p) { return static_cast<int32_t>(platform::Load32(p)); }

void StoreFloat(uint8_t* p, float value) {
  uint32_t bits;
  // memcpy moves the float's bits into an integer without breaking aliasing rules. The bit
  // pattern, NaN and infinities included, is stored as it is, and a load hands such values back
  // unchanged.
  std::memcpy(&bits, &value, sizeof bits);
  platform::Store32(p, bits);
}
float LoadFloat(const uint8_t* p) {
  uint32_t bits = platform::Load32(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The field is zero-filled after the text, whose terminator always fits.
void StoreText(uint8_t* p, const std::string& text) {
  // Clearing first leaves no bytes of earlier content after the new text. HeldText yields at most
  // 24 bytes, so at least one zero byte always follows inside the 25-byte field.
  std::memset(p, 0, kTextSize);
  const std::string held = RMSProfile::HeldText(text);
  std::memcpy(p, held.data(), held.size());
}
bool IsTerminated(const uint8_t* p) { return std::memchr(p, 0, kTextSize) != nullptr; }
std::string LoadText(const uint8_t* p) {
  // Exactly 24 bytes are read whatever the terminator. HeldText then cuts at the first zero, so a
  // field with no zero in its first 24 bytes yields those 24 bytes and its 25th byte is ignored.
  return RMSProfile::HeldText(std::string(reinterpret_cast<const char*>(p), RMSProfile::kMaxTextLength));
}

void EncodeProfile(const RMSProfile& profile, uint8_t* out) {
  StoreText(out + kNameAt, profile.name);
  StoreText(out + kLanguageAt, profile.language);
  StoreText(out + kLocationAt, profile.location);
  // The loops run over the arrays' sizes, which the static_asserts tie to the offsets, so a
  // profile stays inside its 4075 bytes.
  for (size_t i = 0; i < profile.levels.size(); ++i) {
    uint8_t* record = out + kLevelsAt + kLevelRecordSize * i;
    StoreInt(record, profile.levels[i].open);
    StoreInt(record + 4, profile.levels[i].score);
    StoreInt(record + 8, profile.levels[i].rank);
  }
  for (size_t i = 0; i < profile.gameVariables.size(); ++i)
    StoreInt(out + kGameVariablesAt + 4 * i, profile.gameVariables[i]);
  for (size_t i = 0; i < profile.trophies.size(); ++i) StoreInt(out + kTrophiesAt + 4 * i, profile.trophies[i]);
}

void DecodeProfile(const uint8_t* in, RMSProfile& profile) {
  profile.name = LoadText(in + kNameAt);
  profile.language = LoadText(in + kLanguageAt);
  profile.location = LoadText(in + kLocationAt);
  for (size_t i = 0; i < profile.levels.size(); ++i) {
    const uint8_t* record = in + kLevelsAt + kLevelRecordSize * i;
    // The fields follow the record's order, open at +0, score at +4 and rank at +8, matching
    // EncodeProfile.
    profile.levels[i] = {LoadInt(record), LoadInt(record + 4), LoadInt(record + 8)};
  }
  for (size_t i = 0; i < profile.gameVariables.size(); ++i)
    profile.gameVariables[i] = LoadInt(in + kGameVariablesAt + 4 * i);
  for (size_t i = 0; i < profile.trophies.size(); ++i) profile.trophies[i] = LoadInt(in + kTrophiesAt + 4 * i);
}
}  // namespace

std::string RMSProfile::HeldText(const std::string& text) {
  // Cutting at the first '\0' makes an embedded zero end the text as it would in the file, and
  // Utf8Prefix then keeps at most 24 bytes. For example, a 30-byte ASCII name keeps its first 24
  // bytes.
  std::string held(lang::Utf8Prefix(std::string_view(text).substr(0, text.find('\0')), kMaxTextLength));
  // A name is drawn on one line wherever it shows.
  for (char& c : held)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return held;
}

bool RMSProfile::IsEmpty() const {
  const auto zero = [](int32_t value) { return value == 0; };
  return name.empty() && language.empty() && location.empty() &&
         std::all_of(levels.begin(), levels.end(),
                     [](const RMSLevelRecord& level) { return level.open == 0 && level.score == 0; }) &&
         std::all_of(gameVariables.begin(), gameVariables.end(), zero) &&
         std::all_of(trophies.begin(), trophies.end(), zero);
}

bool RMSBlock::IsVolumeInRange(float volume) { return std::isfinite(volume) && volume >= 0.0f && volume <= 100.0f; }

void RMSBlock::Reset(uint32_t newMagic, uint32_t newVersion) {
  *this = RMSBlock();
  magic = newMagic;
  version = newVersion;
  useFullScreen = 1;
  soundVolume = kResetVolume;
  musicVolume = kResetVolume;
  for (RMSProfile& profile : profiles)
    for (RMSLevelRecord& level : profile.levels) level.rank = kResetRank;
}

void RMSBlock::Encode(uint8_t* out) const {
  platform::Store32(out + kMagicAt, magic);
  platform::Store32(out + kVersionAt, version);
  platform::Store32(out + kReservedAt, reserved);
  // The flag and the reserved byte go out as single raw bytes, so any value from 0 to 255 survives
  // a round trip.
  out[kFullScreenAt] = useFullScreen;
  out[kReservedByteAt] = reservedByte;
  StoreFloat(out + kSoundVolumeAt, soundVolume);
  StoreFloat(out + kMusicVolumeAt, musicVolume);
  StoreInt(out + kProfileCountAt, profileCount);
  StoreInt(out + kCurrentProfileAt, currentProfile);
  for (size_t i = 0; i < profiles.size(); ++i) EncodeProfile(profiles[i], out + kProfilesAt + kProfileSize * i);
}

void RMSBlock::Decode(const uint8_t* in) {
  magic = platform::Load32(in + kMagicAt);
  version = platform::Load32(in + kVersionAt);
  reserved = platform::Load32(in + kReservedAt);
  useFullScreen = in[kFullScreenAt];
  reservedByte = in[kReservedByteAt];
  soundVolume = LoadFloat(in + kSoundVolumeAt);
  musicVolume = LoadFloat(in + kMusicVolumeAt);
  profileCount = LoadInt(in + kProfileCountAt);
  currentProfile = LoadInt(in + kCurrentProfileAt);
  // profileCount and currentProfile are taken as stored, with no range check here, and all ten
  // slots are decoded whatever profileCount says.
  for (size_t i = 0; i < profiles.size(); ++i) DecodeProfile(in + kProfilesAt + kProfileSize * i, profiles[i]);
}

namespace {
// How many text fields of the first `profiles` profiles of an encoded block
// meet the test.
template <typename Test>
int CountTexts(const uint8_t* in, int profiles, Test test) {
  int count = 0;
  // The clamp keeps a count taken from a damaged header inside the block. A profileCount of 50
  // checks only the ten slots, and a negative one checks none.
  for (int i = 0; i < std::min(profiles, RMSBlock::kMaxProfiles); ++i) {
    const uint8_t* profile = in + kProfilesAt + kProfileSize * static_cast<size_t>(i);
    for (size_t at : {kNameAt, kLanguageAt, kLocationAt})
      if (test(profile + at)) ++count;
  }
  return count;
}
}  // namespace

int RMSBlock::CountUnterminatedTexts(const uint8_t* in, int profiles) {
  return CountTexts(in, profiles, [](const uint8_t* text) { return !IsTerminated(text); });
}

int RMSBlock::CountMendedTexts(const uint8_t* in, int profiles) {
  return CountTexts(in, profiles, [](const uint8_t* text) {
    // strnlen bounds the read at 24 bytes, so raw is the text LoadText would give HeldText. A
    // difference from HeldText's result therefore flags only a split character or a control
    // character, not the cut at 24 itself.
    const std::string raw(reinterpret_cast<const char*>(text), strnlen(reinterpret_cast<const char*>(text),
                                                                       RMSProfile::kMaxTextLength));
    return RMSProfile::HeldText(raw) != raw;
  });
}

int RMSBlock::CountHeldProfiles() const {
  int count = kMaxProfiles;
  while (count > 0 && profiles[static_cast<size_t>(count - 1)].IsEmpty()) --count;
  return count;
}

int RMSBlock::CountSlotsReached(size_t bytes) {
  // A prefix of the header alone reaches no slot.
  if (bytes <= kProfilesAt) return 0;
  // The division rounds up, so a slot counts once any byte of it is present. 31 bytes give 1, 30 +
  // 4075 bytes give 1 and 30 + 4076 bytes give 2, and the result never exceeds 10.
  return static_cast<int>(std::min((bytes - kProfilesAt + kProfileSize - 1) / kProfileSize,
                                   static_cast<size_t>(kMaxProfiles)));
}
