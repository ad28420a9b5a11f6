// The decoders of keys, signatures and digests, on files written by the
// openssl command-line tool and on hostile variations of them.
#include "tollwren/trust/trust_formats.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Fixture(const char* name) {
  std::ifstream file(std::string(TEST_FIXTURE_DIR) + "/trust/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

std::string Hex(const uint8_t* data, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 15];
  }
  return out;
}

// The body of a PEM block, decoded.
std::vector<uint8_t> PemDer(const std::string& pem) {
  const size_t begin = pem.find('\n') + 1;
  const size_t end = pem.find("-----END");
  std::vector<uint8_t> der;
  EXPECT_TRUE(DecodeBase64(pem.substr(begin, end - begin), der));
  return der;
}

TEST(TrustFormats, PublicKeyWrittenByOpensslGivesItsPoint) {
  std::vector<CP256PublicKey> keys;
  ASSERT_TRUE(ReadPublicKeysPem(Fixture("first.pem"), keys));
  ASSERT_EQ(keys.size(), 1u);
  // openssl ec -pubin -text: 04 || X || Y.
  EXPECT_EQ(Hex(keys[0].x.data(), 32), "8c52dc1e79fe0e6584702267b9c39a802ca240dd329aa066c94b2a19f80d7cae");
  EXPECT_EQ(Hex(keys[0].y.data(), 32), "f8f788d5ad5fc505a95524cb0b1582b1bf6e74d215aa174e8388dcea7edc7084");
}

TEST(TrustFormats, KeyFileWithSeveralKeysKeepsEveryOne) {
  const std::string both = Fixture("first.pem") + "\r\n" + Fixture("second.pem");
  std::vector<CP256PublicKey> keys;
  ASSERT_TRUE(ReadPublicKeysPem(both, keys));
  EXPECT_EQ(keys.size(), 2u);
  EXPECT_NE(keys[0].x, keys[1].x);
}

TEST(TrustFormats, KeyFilesThatGiveNoKeyAtAll) {
  const std::string first = Fixture("first.pem");
  std::string truncated = first.substr(0, first.size() - 10);
  std::string flipped = first;
  flipped[40] = flipped[40] == 'A' ? 'B' : 'A';  // a changed byte inside the DER
  std::string lengthy = first;
  lengthy.insert(lengthy.find('\n') + 1, "QUJD");  // bytes in front of the sequence
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"no block", "just some text\n"},
      {"another curve", Fixture("p384.pem")},
      {"compressed point", Fixture("compressed.pem")},
      {"cut off", truncated},
      {"changed byte", flipped},
      {"bytes in front", lengthy},
      {"one good, one bad", first + Fixture("p384.pem")},
      {"begin without end", "-----BEGIN PUBLIC KEY-----\nMFkw\n"},
      {"block inside a block", "-----BEGIN PUBLIC KEY-----\n" + first},
      {"a private key beside it", first + "-----BEGIN EC PRIVATE KEY-----\nMHc=\n-----END EC PRIVATE KEY-----\n"},
      {"not base64", "-----BEGIN PUBLIC KEY-----\n*!*\n-----END PUBLIC KEY-----\n"},
  };
  for (const Case& c : cases) {
    std::vector<CP256PublicKey> keys;
    EXPECT_FALSE(ReadPublicKeysPem(c.text, keys)) << c.what;
    EXPECT_TRUE(keys.empty()) << c.what;
  }
  std::string many;
  for (size_t i = 0; i <= kKeyCountLimit; ++i) many += first;
  std::vector<CP256PublicKey> keys;
  EXPECT_FALSE(ReadPublicKeysPem(many, keys));
}

TEST(TrustFormats, Base64IsStrict) {
  struct Case {
    const char* text;
    const char* hex;  // null: refused
  } cases[] = {
      {"TWFu", "4d616e"},     {"TWE=", "4d61"},   {"TQ==", "4d"},   {"TW\r\nFu\t", "4d616e"},
      {"TQ", nullptr},        {"TQ=", nullptr},   {"T===", nullptr}, {"TQ==TWFu", nullptr},
      {"TR==", nullptr},  // bits left over
      {"", nullptr},          {"TW-u", nullptr},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    const bool ok = DecodeBase64(c.text, out);
    EXPECT_EQ(ok, c.hex != nullptr) << c.text;
    if (ok && c.hex) {
      EXPECT_EQ(Hex(out.data(), out.size()), c.hex) << c.text;
    }
  }
}

TEST(TrustFormats, SignatureWrittenByOpensslGivesRAndS) {
  const std::vector<uint8_t> der = Bytes(Fixture("signed_pad.xml.sig"));
  std::array<uint8_t, 64> rs;
  ASSERT_TRUE(DecodeEcdsaSignature(der.data(), der.size(), rs));
  // openssl asn1parse: r has 32 bytes, s 33 with a leading zero.
  EXPECT_EQ(Hex(rs.data(), 32), "3739f021be5f5699938f3d5160f7cd4284c6a8bc780560f60dca025f37deaf09");
  EXPECT_EQ(Hex(rs.data() + 32, 32), "a862b2790cf55d2a0b5e5af0aad6cf765e5c39ab76d2a32ea9944925f8d1bf0a");
}

TEST(TrustFormats, SignaturesThatAreNotStrictDer) {
  auto sig = [](std::vector<uint8_t> r, std::vector<uint8_t> s) {
    std::vector<uint8_t> out = {0x30, static_cast<uint8_t>(4 + r.size() + s.size()), 0x02,
                                static_cast<uint8_t>(r.size())};
    out.insert(out.end(), r.begin(), r.end());
    out.push_back(0x02);
    out.push_back(static_cast<uint8_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
    return out;
  };
  const std::vector<uint8_t> one = {0x01};
  std::array<uint8_t, 64> rs;
  std::vector<uint8_t> good = sig(one, {0x00, 0x80});
  ASSERT_TRUE(DecodeEcdsaSignature(good.data(), good.size(), rs));
  EXPECT_EQ(rs[31], 1);
  EXPECT_EQ(rs[63], 0x80);

  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  std::vector<uint8_t> longForm = {0x30, 0x81, 0x06, 0x02, 0x01, 0x01, 0x02, 0x01, 0x01};
  std::vector<uint8_t> overlong = good;
  overlong[1] = 0x7F;
  struct Case {
    const char* what;
    std::vector<uint8_t> der;
  } cases[] = {
      {"negative r", sig({0x80}, one)},
      {"needless leading zero", sig({0x00, 0x01}, one)},
      {"zero", sig({0x00}, one)},
      {"empty integer", sig({}, one)},
      {"r of 33 bytes", sig(std::vector<uint8_t>(33, 0x11), one)},
      {"one integer only", {0x30, 0x03, 0x02, 0x01, 0x01}},
      {"byte after the sequence", trailing},
      {"long form for a short length", longForm},
      {"length past the end", overlong},
      {"empty", {}},
      {"not a sequence", {0x31, 0x06, 0x02, 0x01, 0x01, 0x02, 0x01, 0x01}},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodeEcdsaSignature(c.der.data(), c.der.size(), rs)) << c.what;
}

TEST(TrustFormats, PublicKeyInfoRefusesOtherKeysAndExtraBytes) {
  std::vector<uint8_t> der = PemDer(Fixture("first.pem"));
  CP256PublicKey key;
  ASSERT_TRUE(DecodeP256PublicKeyInfo(der.data(), der.size(), key));
  std::vector<uint8_t> extra = der;
  extra.push_back(0);
  EXPECT_FALSE(DecodeP256PublicKeyInfo(extra.data(), extra.size(), key));
  for (size_t cut = 0; cut < der.size(); ++cut) EXPECT_FALSE(DecodeP256PublicKeyInfo(der.data(), cut, key)) << cut;
  std::vector<uint8_t> p384 = PemDer(Fixture("p384.pem"));
  EXPECT_FALSE(DecodeP256PublicKeyInfo(p384.data(), p384.size(), key));
}

TEST(TrustFormats, Sha256TextTakesBothCasesAndNothingElse) {
  const std::u16string lower = u"e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
  std::u16string upper;
  for (char16_t c : lower) upper += (c >= u'a' && c <= u'f') ? static_cast<char16_t>(c - 32) : c;
  CSha256Digest a, b;
  ASSERT_TRUE(ParseSha256Hex(lower, a));
  ASSERT_TRUE(ParseSha256Hex(u"\r\n  " + upper + u"\t", b));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a[0], 0xe3);
  EXPECT_EQ(a[31], 0x55);
  for (const std::u16string& bad : {lower.substr(1), lower + u"0", lower.substr(0, 63) + u"g", std::u16string(),
                                    lower.substr(0, 32) + u" " + lower.substr(32)}) {
    EXPECT_FALSE(ParseSha256Hex(bad, a));
  }
}

}  // namespace
