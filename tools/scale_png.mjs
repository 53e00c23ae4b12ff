// Enlarges an 8-bit palette PNG by a whole factor, each pixel a square of factor x factor: the
// page's icons made from the program's own icon.
//
// Usage: node scale_png.mjs IN.png OUT.png FACTOR
import { readFileSync, writeFileSync } from "node:fs";
import { deflateSync, inflateSync } from "node:zlib";

const [input, output, factorText] = process.argv.slice(2);
const factor = Number(factorText);
const png = readFileSync(input);
const kSignature = png.subarray(0, 8);

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = crcTable[(c ^ byte) & 255] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

const chunks = [];
for (let at = 8; at < png.length;) {
  const length = png.readUInt32BE(at);
  chunks.push({ type: png.toString("latin1", at + 4, at + 8), data: png.subarray(at + 8, at + 8 + length) });
  at += 12 + length;
}
const header = chunks.find((chunk) => chunk.type === "IHDR").data;
const width = header.readUInt32BE(0);
const height = header.readUInt32BE(4);
if (header[8] !== 8 || header[9] !== 3 || header[12] !== 0) throw new Error(`${input} is not an 8-bit palette PNG`);

// The rows' palette indices, unfiltered (one byte a pixel).
const filtered = inflateSync(Buffer.concat(chunks.filter((chunk) => chunk.type === "IDAT").map((chunk) => chunk.data)));
const rows = [];
for (let y = 0; y < height; ++y) {
  const line = filtered.subarray(y * (width + 1) + 1, (y + 1) * (width + 1));
  const above = y > 0 ? rows[y - 1] : Buffer.alloc(width);
  const row = Buffer.alloc(width);
  for (let x = 0; x < width; ++x) {
    const a = x > 0 ? row[x - 1] : 0;
    const b = above[x];
    const c = x > 0 ? above[x - 1] : 0;
    const p = a + b - c;
    const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
      : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
    const predictor = [0, a, b, (a + b) >> 1, paeth][filtered[y * (width + 1)]];
    row[x] = (line[x] + predictor) & 255;
  }
  rows.push(row);
}

const wide = width * factor;
const scaled = Buffer.alloc((wide + 1) * height * factor);
for (let y = 0; y < height * factor; ++y) {
  for (let x = 0; x < wide; ++x) scaled[y * (wide + 1) + 1 + x] = rows[Math.floor(y / factor)][Math.floor(x / factor)];
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const typed = Buffer.concat([Buffer.from(type, "latin1"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typed));
  return Buffer.concat([length, typed, crc]);
}
const newHeader = Buffer.from(header);
newHeader.writeUInt32BE(wide, 0);
newHeader.writeUInt32BE(height * factor, 4);
const kept = chunks.filter((c) => c.type === "PLTE" || c.type === "tRNS").map((c) => chunk(c.type, c.data));
writeFileSync(output, Buffer.concat([kSignature, chunk("IHDR", newHeader), ...kept,
  chunk("IDAT", deflateSync(scaled, { level: 9 })), chunk("IEND", Buffer.alloc(0))]));
