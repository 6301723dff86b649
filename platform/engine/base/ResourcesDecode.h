#pragma once
// Decoder of encoded resources: data that begins with the sign is XXTEA-decrypted under
// the key; other data passes unchanged. The engine's data reads call it.
namespace engine {

class ResourcesDecode {
public:
    static ResourcesDecode* getInstance();
    static void destroyInstance();
    virtual ~ResourcesDecode() = default;
    bool init();
    // The pointers are stored as given; the texts must outlive the decoder.
    void setDecodeConfig(const char* key, const char* sign, bool enabled);
    // The plain bytes: a new buffer of outLength bytes plus a zero byte (the caller frees it
    // with delete[]) when decoded, null when the data is damaged, or `data` itself when the
    // data is not encoded. outLength may be null.
    unsigned char* decodeData(unsigned char* data, int length, int* outLength);
    // The key and sign the build was configured with.
    static const char* defaultKey();
    static const char* defaultSign();

private:
    ResourcesDecode();
    bool _enabled = true;
    const char* _key;
    const char* _sign;
};

} // namespace engine
