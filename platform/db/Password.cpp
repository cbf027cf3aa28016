#include "platform/db/Password.h"

#include "platform/base/Settings.h"
#include "platform/db/Error.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

namespace db {
namespace {

// The engine's own key derivation for a passphrase (PBKDF2 with HMAC-SHA1,
// 64000 rounds, a 256-bit key), so that a raw key made here opens a file
// that was keyed with the passphrase.
constexpr int kRounds = 64000;
constexpr std::size_t kKeySize = 32;
using RawKey = std::array<unsigned char, kKeySize>;

struct KeyCache {
    std::mutex mutex;
    std::map<std::pair<std::string, Salt>, RawKey> keys;
    ~KeyCache()
    {
        for (auto& entry : keys)
            OPENSSL_cleanse(entry.second.data(), entry.second.size());
    }
};

KeyCache& Cache()
{
    static KeyCache cache;
    return cache;
}

} // namespace

std::string ResolvePassword()
{
    if (const char* env = std::getenv("QUILLANE_DB_PASSWORD"); env && *env)
        return env;
    // Read as typed: a password may hold commas, quotes, ";" or "#".
    std::string fromFile = base::ReadVerbatimSetting("Database/Password");
    if (!fromFile.empty())
        return fromFile;
    return std::string(kDefaultPassword);
}

const std::string& DatabasePassword()
{
    static const std::string password = ResolvePassword();
    return password;
}

std::string RawKeyText(const std::string& password, const Salt& salt)
{
    RawKey key;
    {
        KeyCache& cache = Cache();
        std::lock_guard lock(cache.mutex);
        auto it = cache.keys.find({password, salt});
        if (it == cache.keys.end()) {
            RawKey derived;
            if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(), static_cast<int>(salt.size()),
                                  kRounds, EVP_sha1(), static_cast<int>(derived.size()), derived.data()) != 1)
                throw Error("データベースの鍵を作れません。");
            it = cache.keys.emplace(std::make_pair(password, salt), derived).first;
            OPENSSL_cleanse(derived.data(), derived.size());
        }
        key = it->second;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "x'";
    text.reserve(2 + 2 * kKeySize + 1);
    for (unsigned char b : key) {
        text += kHex[b >> 4];
        text += kHex[b & 0xF];
    }
    text += '\'';
    OPENSSL_cleanse(key.data(), key.size());
    return text;
}

} // namespace db
