// Puts back, in a palette picture made from a full-colour one, the pixels where the palette
// changed whether the picture draws at all: a pixel the original draws faintly (alpha 1 or 2)
// that the palette made fully transparent gets the palette entry nearest to it as drawn, and a
// pixel the original leaves empty gets the transparent entry. What hit tests and opaque boxes
// read of a picture (where its alpha is 0) then stays as it was. PNG's chunks, filters and
// CRC are handled here; zlib does the compression.
import zlib from 'node:zlib';

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunks(png) {
  const found = [];
  for (let at = 8; at + 8 <= png.length;) {
    const length = png.readUInt32BE(at), type = png.toString('latin1', at + 4, at + 8);
    found.push({ type, data: png.subarray(at + 8, at + 8 + length) });
    at += 12 + length;
  }
  return found;
}

// The rows of a non-interlaced PNG without their filters, and its header.
function decode(png) {
  const all = chunks(png);
  const ihdr = all.find((c) => c.type === 'IHDR').data;
  const head = { w: ihdr.readUInt32BE(0), h: ihdr.readUInt32BE(4), depth: ihdr[8], type: ihdr[9],
                 interlaced: ihdr[12] !== 0 };
  const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[head.type];
  const bpp = Math.max(1, (channels * head.depth) >> 3);
  const stride = Math.ceil(head.w * channels * head.depth / 8);
  const raw = zlib.inflateSync(Buffer.concat(all.filter((c) => c.type === 'IDAT').map((c) => c.data)));
  const rows = Buffer.alloc(stride * head.h);
  for (let y = 0; y < head.h; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? rows[y * stride + x - bpp] : 0, b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? rows[(y - 1) * stride + x - bpp] : 0;
      let p = line[x];
      if (filter === 1) p += a;
      else if (filter === 2) p += b;
      else if (filter === 3) p += (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = p & 0xff;
    }
  }
  const plte = all.find((c) => c.type === 'PLTE'), trns = all.find((c) => c.type === 'tRNS');
  return { ...head, stride, rows, palette: plte && plte.data, alphas: trns && trns.data };
}

function chunk(type, data) {
  const body = Buffer.concat([Buffer.from(type, 'latin1'), data]);
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  body.copy(out, 4);
  out.writeUInt32BE(crc32(body), 8 + data.length);
  return out;
}

// `original` (8-bit RGBA) and `palette` (its palette version): the palette picture with its
// coverage put back, or null when it cannot be (another kind of picture, or no entry to use).
export function restoreCoverage(original, palette) {
  const o = decode(original), q = decode(palette);
  if (o.interlaced || q.interlaced || o.type !== 6 || o.depth !== 8 || q.type !== 3 ||
      o.w !== q.w || o.h !== q.h) return null;
  const entries = q.palette.length / 3;
  const alpha = (i) => (q.alphas && i < q.alphas.length ? q.alphas[i] : 255);
  const index = Buffer.alloc(o.w * o.h);
  for (let y = 0; y < o.h; ++y) {
    for (let x = 0; x < o.w; ++x) {
      const bit = x * q.depth, byte = q.rows[y * q.stride + (bit >> 3)];
      index[y * o.w + x] = (byte >> (8 - q.depth - (bit & 7))) & ((1 << q.depth) - 1);
    }
  }
  let empty = [...Array(entries).keys()].find((i) => alpha(i) === 0);
  const colours = Buffer.from(q.palette), alphas = Buffer.alloc(256, 255);
  for (let i = 0; i < entries; ++i) alphas[i] = alpha(i);
  let count = entries, changed = 0;
  for (let p = 0; p < index.length; ++p) {
    const px = o.rows.subarray(p * 4, p * 4 + 4);
    if ((px[3] === 0) === (alphas[index[p]] === 0)) continue;
    if (px[3] === 0) {
      if (empty === undefined) {
        if (count === 256) return null;
        empty = count++;
        alphas[empty] = 0;
      }
      index[p] = empty;
    } else {
      let best = -1, bestDistance = Infinity;
      for (let i = 0; i < count; ++i) {
        if (alphas[i] === 0) continue;
        let d = 0;
        for (let c = 0; c < 3; ++c) d += ((colours[i * 3 + c] || 0) * alphas[i] - px[c] * px[3]) ** 2 / 65025;
        d += (alphas[i] - px[3]) ** 2;
        if (d < bestDistance) { bestDistance = d; best = i; }
      }
      if (best < 0) return null;
      index[p] = best;
    }
    ++changed;
  }
  const rows = Buffer.alloc((o.w + 1) * o.h);
  for (let y = 0; y < o.h; ++y) index.copy(rows, y * (o.w + 1) + 1, y * o.w, (y + 1) * o.w);
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(o.w, 0);
  ihdr.writeUInt32BE(o.h, 4);
  ihdr[8] = 8;
  ihdr[9] = 3;
  let last = count - 1;
  while (last >= 0 && alphas[last] === 255) --last;
  const plte = Buffer.alloc(count * 3);
  colours.copy(plte, 0, 0, Math.min(colours.length, count * 3));
  return { changed, png: Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', ihdr),
    chunk('PLTE', plte), ...(last >= 0 ? [chunk('tRNS', alphas.subarray(0, last + 1))] : []),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]) };
}
