#!/usr/bin/env python3
"""Size against time for the ways zorvane-render could deflate a PNG's image data.

Usage: tools/png_deflate_choices.py PICTURE.png...  (PNGs that zorvane-render wrote)

Each picture's palette indices are filtered (no filter, or Sub on every row) and deflated as the
writer does: in bands of whole rows of about 128 KB, each started from the last 32 KB of the band
before as its dictionary and ended with a sync flush, at one zlib level and strategy; or, where
libdeflate is installed (Debian: libdeflate0), whole in one call at one of its levels, as the writer
does with it on one thread. Prints a Markdown table: for each choice the size of all the pictures'
image data against that of the first choice, per picture, and the time to deflate them all on one
thread (the best of three).
"""
import ctypes
import ctypes.util
import struct
import sys
import time
import zlib

BAND_BYTES = 128 << 10
WINDOW = 32 << 10
CHOICES = [  # label, filter, level, strategy
    ("no filter, level 6", 0, 6, zlib.Z_DEFAULT_STRATEGY),
    ("no filter, level 1", 0, 1, zlib.Z_DEFAULT_STRATEGY),
    ("Sub, level 1", 1, 1, zlib.Z_DEFAULT_STRATEGY),
    ("Sub, level 2", 1, 2, zlib.Z_DEFAULT_STRATEGY),
    ("Sub, level 6", 1, 6, zlib.Z_DEFAULT_STRATEGY),
    ("Sub, level 1, Z_RLE", 1, 1, zlib.Z_RLE),
]
WHOLE_LEVELS = [1, 2, 3, 6]  # libdeflate's, for the picture deflated whole.


def libdeflate():
    """libdeflate's compressor calls, or None where it is not installed."""
    name = ctypes.util.find_library("deflate")
    if name is None:
        return None
    library = ctypes.CDLL(name)
    library.libdeflate_alloc_compressor.restype = ctypes.c_void_p
    library.libdeflate_alloc_compressor.argtypes = [ctypes.c_int]
    library.libdeflate_deflate_compress_bound.restype = ctypes.c_size_t
    library.libdeflate_deflate_compress_bound.argtypes = [ctypes.c_void_p, ctypes.c_size_t]
    library.libdeflate_deflate_compress.restype = ctypes.c_size_t
    library.libdeflate_deflate_compress.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_size_t,
                                                    ctypes.c_void_p, ctypes.c_size_t]
    library.libdeflate_free_compressor.argtypes = [ctypes.c_void_p]
    return library


def whole_deflater(library, level):
    """A function that deflates its data whole at the libdeflate level and gives the size."""
    def deflate(data, row_bytes):
        compressor = library.libdeflate_alloc_compressor(level)
        room = library.libdeflate_deflate_compress_bound(compressor, len(data))
        out = ctypes.create_string_buffer(room)
        size = library.libdeflate_deflate_compress(compressor, data, len(data), out, room)
        library.libdeflate_free_compressor(compressor)
        return size
    return deflate


def indices(path):
    """The width and the rows of palette indices of an 8-bit PNG with filters None or Sub."""
    data = open(path, "rb").read()
    at, stream, width, height = 8, b"", 0, 0
    while at < len(data):
        length, name = struct.unpack(">I4s", data[at:at + 8])
        if name == b"IHDR":
            width, height = struct.unpack(">II", data[at + 8:at + 16])
        if name == b"IDAT":
            stream += data[at + 8:at + 8 + length]
        at += 12 + length
    raw = zlib.decompress(stream)
    rows = []
    for y in range(height):
        row = bytearray(raw[y * (width + 1) + 1:(y + 1) * (width + 1)])
        if raw[y * (width + 1)] == 1:
            for x in range(1, width):
                row[x] = (row[x] + row[x - 1]) & 255
        rows.append(bytes(row))
    return width, rows


def filtered(rows, kind):
    out = bytearray()
    for row in rows:
        out.append(kind)
        out += row if kind == 0 else bytes([row[0]]) + bytes((b - a) & 255 for a, b in zip(row, row[1:]))
    return bytes(out)


def deflated_size(data, row_bytes, level, strategy):
    band = max(1, BAND_BYTES // row_bytes) * row_bytes
    size = 0
    for start in range(0, len(data), band):
        dictionary = data[max(0, start - WINDOW):start]
        compressor = (zlib.compressobj(level, zlib.DEFLATED, -15, 8, strategy, zdict=dictionary)
                      if dictionary else zlib.compressobj(level, zlib.DEFLATED, -15, 8, strategy))
        last = start + band >= len(data)
        size += len(compressor.compress(data[start:start + band]))
        size += len(compressor.flush(zlib.Z_FINISH if last else zlib.Z_SYNC_FLUSH))
    return size


def main(paths):
    pictures = []
    for path in paths:
        width, rows = indices(path)
        pictures.append((path, width + 1, {0: filtered(rows, 0), 1: filtered(rows, 1)}))
    choices = [(label, kind, lambda data, row_bytes, level=level, strategy=strategy:
                deflated_size(data, row_bytes, level, strategy)) for label, kind, level, strategy in CHOICES]
    library = libdeflate()
    if library is not None:
        choices += [(f"Sub, libdeflate level {level}, whole", 1, whole_deflater(library, level))
                    for level in WHOLE_LEVELS]
    results = []
    for label, kind, deflate in choices:
        sizes = [deflate(data[kind], row_bytes) for _, row_bytes, data in pictures]
        best = None
        for _ in range(3):
            start = time.perf_counter()
            for _, row_bytes, data in pictures:
                deflate(data[kind], row_bytes)
            elapsed = time.perf_counter() - start
            best = elapsed if best is None else min(best, elapsed)
        results.append((label, sizes, best))
    names = [path.rsplit("/", 1)[-1].removesuffix(".png") for path, _, _ in pictures]
    print("| choice | all, KB | " + " | ".join(names) + " | one thread, ms |")
    print("|---" * (len(names) + 3) + "|")
    first = results[0][1]
    for label, sizes, seconds in results:
        each = " | ".join(f"{size / base:.2f}" for size, base in zip(sizes, first))
        print(f"| {label} | {sum(sizes) / 1024:.0f} | {each} | {seconds * 1000:.0f} |")


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
