// makeicon: turns the cat's standing frame into the desktop icons.
//
//   makeicon <cat.bmp> <size> <out.png>
//
// Frame 0 (the top-left 32x32 cell of the cat sheet) is scaled up by whole
// pixels to size x size; the sheet's mask colour becomes transparent. The PNG
// is written with stored (uncompressed) deflate blocks, so no image library
// beyond Allegro is needed.
#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const int FRAME = 32;

// Works bit by bit without a table: 0u - (crc & 1u) is all ones when the low bit is set and zero
// otherwise, so the polynomial is mixed in only for a set bit. The inversions on entry and exit
// cancel between calls, so passing an earlier result as crc continues that checksum.
uint32_t crc32(const unsigned char* data, size_t length, uint32_t crc = 0)
{
    crc = ~crc;
    for (size_t i = 0; i < length; i++) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; bit++)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::vector<unsigned char>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// The length counts the body alone, while the checksum covers the type and the body, hence the
// joined copy. type must hold at least four characters.
void putChunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& body)
{
    putBigEndian(png, static_cast<uint32_t>(body.size()));
    std::vector<unsigned char> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    png.insert(png.end(), typed.begin(), typed.end());
    putBigEndian(png, crc32(typed.data(), typed.size()));
}

// A zlib stream of stored blocks around the raw scanlines.
std::vector<unsigned char> zlibStored(const std::vector<unsigned char>& raw)
{
    std::vector<unsigned char> out = {0x78, 0x01};
    size_t pos = 0;
    // A stored block's length has 16 bits, so longer data is split: a 256-pixel icon has 256 * (1
    // + 256 * 4) = 262400 raw bytes, giving four full blocks and a last one of 260. Testing at the
    // end still writes one final block for empty input.
    do {
        const size_t len = std::min<size_t>(65535, raw.size() - pos);
        out.push_back(pos + len == raw.size() ? 1 : 0);
        out.push_back(len & 0xff);
        out.push_back(len >> 8);
        // The length is repeated with its bits inverted, low byte first like the length itself; a
        // decoder rejects the block if the two disagree.
        out.push_back(~len & 0xff);
        out.push_back((~len >> 8) & 0xff);
        out.insert(out.end(), raw.begin() + pos, raw.begin() + pos + len);
        pos += len;
    } while (pos < raw.size());
    // Adler-32 of the raw bytes, not of the blocks; unlike the block lengths it is stored high
    // byte first.
    uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(out, (b << 16) | a);
    return out;
}

}

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: makeicon <cat.bmp> <size> <out.png>\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    // atoi gives 0 for text that is no number, which is refused here too.
    if (size < FRAME || size % FRAME != 0) {
        std::fprintf(stderr, "makeicon: size must be a multiple of %d\n", FRAME);
        return 2;
    }
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    // Must precede load_bmp, which converts the image to this depth; getr, getg and getb also
    // unpack pixels by it.
    set_color_depth(32);
    BITMAP* sheet = load_bmp(argv[1], nullptr);
    if (!sheet || sheet->w < FRAME || sheet->h < FRAME) {
        std::fprintf(stderr, "%s: cannot read a cat sheet here\n", argv[1]);
        return 1;
    }

    const int scale = size / FRAME;
    const int mask = bitmap_mask_color(sheet);
    std::vector<unsigned char> raw;
    for (int y = 0; y < size; y++) {
        raw.push_back(0);   // no filter
        for (int x = 0; x < size; x++) {
            // Integer division repeats each source pixel: at size 64 the scale is 2, so x 0 and 1
            // both read column 0.
            const int pixel = getpixel(sheet, x / scale, y / scale);
            const bool clear = pixel == mask;
            raw.push_back(clear ? 0 : getr(pixel));
            raw.push_back(clear ? 0 : getg(pixel));
            raw.push_back(clear ? 0 : getb(pixel));
            raw.push_back(clear ? 0 : 255);
        }
    }

    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<unsigned char> header;
    putBigEndian(header, size);
    putBigEndian(header, size);
    header.insert(header.end(), {8, 6, 0, 0, 0});   // 8-bit RGBA
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlibStored(raw));
    putChunk(png, "IEND", {});

    FILE* out = std::fopen(argv[3], "wb");
    // Buffered bytes may reach the disk only at fclose, so its result counts as part of the write.
    if (!out || std::fwrite(png.data(), 1, png.size(), out) != png.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "%s: cannot write\n", argv[3]);
        return 1;
    }
    destroy_bitmap(sheet);
    return 0;
}
END_OF_MAIN()
