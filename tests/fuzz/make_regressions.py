#!/usr/bin/env python3
"""Writes the damaged files that once crashed, hung or exhausted the loaders.

Each file is the smallest form of one fault; the fuzz targets replay them and
the unit tests load them.  Run from anywhere: files go to regressions/ beside
this script, built from the seeds in corpus/ and from content/.
"""
import io
import os
import struct
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(HERE, "regressions")


def write(target, name, data):
    folder = os.path.join(OUT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def png_chunk(kind, payload):
    return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", zlib.crc32(kind + payload))


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_huge():
    # 32768 x 32768 RGBA: width x height x 4 is 2^32, which wraps to 0 in a
    # 32-bit size.  Two rows of pixel data follow.
    ihdr = struct.pack(">IIBBBBB", 32768, 32768, 8, 6, 0, 0, 0)
    rows = zlib.compress(b"\x00" + b"\x7f" * (32768 * 4), 9)
    return PNG_SIGNATURE + png_chunk(b"IHDR", ihdr) + png_chunk(b"IDAT", rows) + png_chunk(b"IEND", b"")


def png_long_chunk():
    # A 1 x 1 picture whose text chunk claims nearly 2 GiB: the reader goes on
    # collecting text past the end of the file.
    ihdr = struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0)
    return PNG_SIGNATURE + png_chunk(b"IHDR", ihdr) + struct.pack(">I", 0x7FFFFFF0) + b"tEXtabc"


def jpeg_huge():
    # The seed JPEG with its frame header claiming 41887 x 34179: x 3 bytes
    # wraps just past 2^32.
    with open(os.path.join(HERE, "corpus", "image", "seed.jpg"), "rb") as f:
        data = bytearray(f.read())
    pos = 2
    while pos < len(data):
        marker = data[pos + 1]
        length = struct.unpack(">H", data[pos + 2:pos + 4])[0]
        if marker == 0xC0:
            data[pos + 5:pos + 9] = struct.pack(">HH", 34179, 41887)
            return bytes(data)
        pos += 2 + length
    raise SystemExit("seed.jpg has no baseline frame header")


def dds_header(width, height, flags, linear, four_cc=b"DXT1", mips=0, caps2=0, depth=0, caps1=0x1000):
    pixel_format = struct.pack("<II4sIIIII", 32, 0x4, four_cc, 0, 0, 0, 0, 0)
    head = struct.pack("<IIIIIII", 124, flags, height, width, linear, depth, mips) + b"\0" * 44
    head += pixel_format + struct.pack("<IIII", caps1, caps2, 0, 0) + b"\0" * 4
    return b"DDS " + head


def dds_short_linear_size():
    # DXT1 8192 x 4096 whose linear size claims one block: the decoder reads
    # 16 MiB of blocks from an 8-byte buffer.
    return dds_header(8192, 4096, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000, 8) + b"\x55" * 8


def dds_cube_map_with_depth():
    # One face of a DXT5 cube map, 16 x 16, whose depth field (without the
    # depth flag) says 8192: the decoder's cube-map path takes the depth as
    # it stands and decodes 8192 slices from one face's blocks.
    return dds_header(16, 16, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000, 256, b"DXT5", depth=8192,
                      caps1=0x1000 | 0x8, caps2=0x200 | 0x400) + b"\x55" * 256


def dds_cube_map_missing_first_face():
    # A DXT2 cube map with only its negative-y face: the decoder's cube-map
    # path decodes into the faces after the first, which it never made.
    return dds_header(16, 16, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000, 256, b"DXT2",
                      caps1=0x1000 | 0x8, caps2=0x200 | 0x2000) + b"\x55" * 256


def hdr_as_png():
    # A radiance picture with a size that wraps in 32 bits.
    return b"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 46341 +X 46341\n" + b"\x02\x02\x00\x10" * 24


def bmp_huge_palette():
    info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 8, 0, 8, 0, 0, 0x3CAE0000, 0)
    pixels = bytes(8)
    palette = bytes(4 * 256)
    offset = 14 + len(info) + len(palette)
    return struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + info + palette + pixels


def ogg_crc(data):
    crc = 0
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) if crc & 0x80000000 else (crc << 1)
            crc &= 0xFFFFFFFF
    return crc


def ogv_huge():
    # The sample video with its identification header claiming a coded frame
    # and picture of 16384 x 16384.
    with open(os.path.join(ROOT, "tests", "data", "samples", "test_pattern.ogv"), "rb") as f:
        data = bytearray(f.read())
    assert data[:4] == b"OggS"
    segments = data[26]
    body = 27 + segments
    packet = body
    assert data[packet:packet + 7] == b"\x80theora"
    data[packet + 10:packet + 14] = struct.pack(">HH", 16384 // 16, 16384 // 16)
    data[packet + 14:packet + 20] = (16384).to_bytes(3, "big") * 2
    data[packet + 20:packet + 22] = b"\0\0"
    page_end = body + sum(data[27:27 + segments])
    data[22:26] = b"\0\0\0\0"
    data[22:26] = struct.pack("<I", ogg_crc(bytes(data[:page_end])))
    return bytes(data)


def ogg_last_granule(path, granule):
    """The Ogg file with its last page claiming `granule` samples, resealed."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    last = data.rfind(b"OggS")
    data[last + 6:last + 14] = struct.pack("<q", granule)
    data[last + 22:last + 26] = b"\0\0\0\0"
    data[last + 22:last + 26] = struct.pack("<I", ogg_crc(bytes(data[last:])))
    return bytes(data)


def dog_matrix(rows, cols):
    """The sample barking-dog file with another matrix size."""
    with open(os.path.join(ROOT, "content", "episode01", "minigames", "barkingdog", "dog.xml"), "rb") as f:
        text = f.read().decode()
    text = text.replace('<matrix_rows value="2"/>', '<matrix_rows value="%d"/>' % rows)
    text = text.replace('<matrix_cols value="4"/>', '<matrix_cols value="%d"/>' % cols)
    return text.encode()


def zip_pack(entries):
    """A ZIP pack of (name, data) entries, deflated."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as pack:
        for name, data in entries:
            pack.writestr(zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)
    return buffer.getvalue()


def shared_entry_pack(count, size):
    """One deflated entry of `size` zero bytes that `count` directory entries
    all point at: a small pack that unpacks to count x size bytes."""
    data = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = data.compress(b"\0" * size) + data.flush()
    crc = zlib.crc32(b"\0" * size)
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 8, 0, 0x5021, crc, len(packed), size, 5, 0)
    body = local + b"e.bin" + packed
    directory = b""
    for i in range(count):
        name = b"e%02d.bin" % i
        directory += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 8, 0, 0x5021, crc, len(packed),
                                 size, len(name), 0, 0, 0, 0, 0, 0) + name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count, count, len(directory), len(body), 0)
    return body + directory + end


def main():
    write("image", "png_32768x32768.png", png_huge())
    write("image", "png_chunk_beyond_file.png", png_long_chunk())
    write("image", "jpeg_41887x34179.jpg", jpeg_huge())
    write("image", "dds_short_linear_size.dds", dds_short_linear_size())
    write("image", "dds_cube_map_with_depth.dds", dds_cube_map_with_depth())
    write("image", "dds_cube_map_missing_first_face.dds", dds_cube_map_missing_first_face())
    write("image", "hdr_as_png.png", hdr_as_png())
    # Found by the image target: a 6912 x 2 run-length TGA of 16-bit pixels
    # cut short; the decoder reports success with 2-byte pixels labelled BGR.
    write("image", "tga_rle_16bit_cut_short.tga", bytes.fromhex("00000a000202000000000000001b02001000101b30452e"))
    # Found by the image target: a 2 x 2 8-bit BMP declaring a billion
    # palette colours, which the decoder allocates before reading.
    write("image", "bmp_palette_1018036224.bmp", bmp_huge_palette())
    write("video", "theora_16384x16384.ogv", ogv_huge())
    # A 12 KB stereo effect whose last page claims 268,435,455 samples: the whole
    # sound once took a buffer of that length.
    write("sound", "granule_268435455.ogg",
          ogg_last_granule(os.path.join(ROOT, "content", "sfx", "logo_chime.ogg"), 268435455))
    # Found by the sound target: the last page claims 7.3e18 samples, so the
    # byte count of the whole sound overflowed a 64-bit integer.
    write("sound", "granule_7277816993535752704.ogg",
          ogg_last_granule(os.path.join(ROOT, "content", "sfx", "logo_chime.ogg"), 7277816993535752704))
    # GUI layouts: an extended label whose fade takes 1e-300 ms a character.
    write("gui", "label_ex_fade_1e-300.gui",
          b'<gui><label_ex id="t"><text font="../../fonts/dejavu_sans_16.font">ABCDEFGHIJ</text>'
          b'<characterwise_fade in="1" time_per_char_ms="1e-300" next_char_delay_ms="1e-300"/>'
          b'</label_ex></gui>')
    # The game's files: a barking-dog matrix whose cell count passes 2^32.
    write("game", "dog_matrix_65536x65536.xml", dog_matrix(65536, 65536))
    # Frame lists: the list is loaded as /fuzz/walk by the fuzz target.
    write("ifl", "walk_lists_walk_0.ifl", b"walk.0.png\n")
    write("ifl", "walk_lists_itself.ifl", b"walk.ifl 2\n./WALK\n")
    # Materials: a lone UTF-8 lead byte at the end, a required attribute
    # missing, and nesting deep enough to exhaust a stack.
    write("material", "lead_byte_at_end.mat", b"\xef\xbb\xbf<m>\xf0")
    write("material", "missing_required_attribute.mat", b'<material><alphablend srcfactor="one"/></material>')
    write("material", "nested_300.mat", b"<material>" + b"<a>" * 300 + b"</a>" * 300 + b"</material>")
    # Packs for the unpacker: 64 entries sharing one 64 MiB entry (4 GiB
    # unpacked), names leaving their folder, and a picture with its mask
    # (the TGA writer).
    with open(os.path.join(HERE, "corpus", "image", "seed.jpg"), "rb") as f:
        jpeg = f.read()
    write("unpack", "shared_entry_data.pak", shared_entry_pack(64, 64 << 20))
    write("unpack", "names_leaving_folder.pak", zip_pack([("../up.txt", b"x"), ("/abs.txt", b"y"),
                                                          ("a/../../b.txt", b"z")]))
    write("unpack", "picture_with_mask.pak", zip_pack([("pics/a.jpg", jpeg), ("pics/a.a", jpeg)]))


if __name__ == "__main__":
    main()
