/*
 * Pins the text form of an encrypted save: a passphrase-derived key, padded eight-byte blocks and
 * Base64 on one line. One test compares against output of the openssl tool, the others check round
 * trips, sizes and refusals. The With calls take a passphrase, while the plain ones use the one
 * set by the build, and the last test ties the two together.
 */
#include "data/crypto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compared byte for byte with the deciphered text, so the field order and the lack of blanks
// matter.
constexpr const char* kFirstStart =
    R"({"chapterSel":0,"levelSel":0,"difficulty":5,"adsCount":0,"lastRewAds":"","name":"Player",)"
    R"("suitSel":0,"bikeSel":3,"score":0,"coins":0,"bestScore":0,"musicOn":true,"musicVolume":0.7,)"
    R"("soundsOn":true,"soundsVolume":0.7,"vibraOn":true,"gotBikes":[3],"gotSuits":[0],"chapters":[]})";

// Made with: openssl enc -des-ede-ecb -nosalt -K "$(printf testpw1 | openssl md5 -r | cut -c1-32)"
constexpr const char* kFirstStartWithTestpw1 =
    "Z+WrJPVgCd35oOCYmGk/0PtF0h2dwl5Ok6Ujg+uey+FCcE1b9WR0hdR3QRcB4I8hRUZyJTs5tncBWnXXkIn1FL8owYbW"
    "JaZ77hUAJhlrrJXiZVgiZcqAIL+fJ7EzXcnDiBUn5cCNv7kCD8YZy5l1qLckEJaYJt9NjM6cFX3yO/c0bA6L81fUbiR4"
    "4ipJ8bLWhyYDHAdE8PaCMoCRcUQL8QmAJAAXBGYCNgjwm/lUscnG5OjyyhQuod9vb+0TQKemqbnGfel3Hsw7DAsa6Ngb"
    "RE0uNZMeq0+Z0vD12G1QQiLbDFziEcqcbcvGmGAi1d8gDXqbVlpyZEAGaoidt8vf7wM8Wa6MlyYHiyWjUl8lxKXnKZ4V"
    "+GnOdQ==";

// A change of key derivation, cipher mode or padding could still round trip, but it would make
// existing save files unreadable; the fixed text catches that.
TEST(Crypto, KnownAnswerForTheFileFormat) {
    std::string error;
    // value_or(error) makes a failed call show its reason in the test output.
    EXPECT_EQ(Crypto::EncryptWith("testpw1", kFirstStart, &error).value_or(error),
              kFirstStartWithTestpw1);
    EXPECT_EQ(Crypto::EncryptWith("testpw1", "", &error).value_or(error), "cRESChJebL8=");
    EXPECT_EQ(Crypto::DecryptWith("testpw1", kFirstStartWithTestpw1, &error).value_or(error),
              kFirstStart);
}

TEST(Crypto, EmptyTextIsOnePaddingBlock) {
    const auto text = Crypto::Encrypt("");
    ASSERT_TRUE(text);
    // Padding turns no text into one block of 8 bytes; Base64 codes these in three groups of four
    // characters, 12 in all, and the last group holds only 2 bytes, hence the "=".
    EXPECT_EQ(text->size(), 12u);
    EXPECT_EQ(text->substr(11), "=");
    EXPECT_EQ(Crypto::Decrypt(*text).value_or("failed"), "");
}

TEST(Crypto, RoundTripOfAnyText) {
    std::string binary;
    // 7 shares no factor with 256, so the first 256 steps give every byte value once; i = 73 gives
    // 512, which is a zero byte.
    for (int i = 0; i < 300; ++i) binary.push_back(static_cast<char>(i * 7 + 1));
    // The lengths matter as well: one byte, exactly one block (which needs a further block for its
    // padding), and 300 bytes, which end in the middle of a block.
    for (const std::string& text :
         {std::string("a"), std::string("exactly8"), std::string(kFirstStart),
          std::string("Игрок — Мотоциклист 🏍 \r\n\t\"quotes\""), binary,
          std::string(5000, 'x')}) {
        std::string error;
        const auto coded = Crypto::Encrypt(text, &error);
        ASSERT_TRUE(coded) << error;
        EXPECT_EQ(coded->find_first_not_of(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos)
            << "pure ASCII Base64, one line";
        EXPECT_EQ(Crypto::Decrypt(*coded, &error).value_or(error), text);
    }
}

TEST(Crypto, OtherPassphraseOrGarbageFails) {
    const auto coded = Crypto::EncryptWith("testpw1", kFirstStart, nullptr);
    ASSERT_TRUE(coded);
    std::string error;
    EXPECT_FALSE(Crypto::DecryptWith("testpw2", *coded, &error));
    EXPECT_FALSE(error.empty());

    // The entries fail at successive stages: nothing to decode, decoding, block size, padding.
    const char* garbage[] = {
        "",                    // no block
        "not base64 at all!",  // bad characters
        "QUJD",                // Base64 of 3 bytes: not whole blocks
        "AAAAAAAAAAA=",        // one block of zeros: bad padding
    };
    for (const char* text : garbage) {
        // Cleared so that the message of the previous entry cannot pass for this one's.
        error.clear();
        EXPECT_FALSE(Crypto::DecryptWith("testpw1", text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // Line breaks in the Base64 text mean nothing (many tools wrap it); the cipher still must fit.
    EXPECT_EQ(Crypto::DecryptWith("testpw1", coded->substr(0, 40) + "\n" + coded->substr(40) + "\n", nullptr)
                  .value_or("<undecipherable>"),
              kFirstStart);
}

TEST(Crypto, TheBuildPassphraseIsInUse) {
    const auto coded = Crypto::Encrypt(kFirstStart);
    ASSERT_TRUE(coded);
    EXPECT_EQ(Crypto::DecryptWith(BP_SAVE_PASSPHRASE, *coded, nullptr).value_or(""), kFirstStart);
}

}  // namespace
