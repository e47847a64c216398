// Reads the PNG screenshots Chromium takes (8-bit RGB or RGBA, not
// interlaced) into pixels, and the figures the page's tests judge a picture
// by, as the window tests do: how many colours, how far from one flat colour.
import { inflateSync } from 'node:zlib';

export function decodePng(buffer) {
  if (buffer.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let at = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      const depth = data[8], colour = data[9], interlace = data[12];
      if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0)
        throw new Error(`PNG of depth ${depth}, colour type ${colour}, interlace ${interlace} is not read here`);
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(data);
    else if (type === 'IEND') break;
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 3);
  let prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = src[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; ++x)
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 3 + k] = line[x * channels + k];
    [prev, line] = [line, prev];
  }
  return { width, height, rgb: out };
}

// Distinct colours (to 4 bits a channel) and the share of pixels within 24
// of the most common colour, over a grid of samples.
export function pictureFigures(picture) {
  const counts = new Map();
  let samples = 0;
  for (let y = 0; y < picture.height; y += 3)
    for (let x = 0; x < picture.width; x += 3) {
      const i = (y * picture.width + x) * 3;
      const key = (picture.rgb[i] >> 4) << 8 | (picture.rgb[i + 1] >> 4) << 4 | picture.rgb[i + 2] >> 4;
      counts.set(key, (counts.get(key) || 0) + 1);
      ++samples;
    }
  let top = 0;
  for (const n of counts.values()) top = Math.max(top, n);
  return { colours: counts.size, flatShare: top / samples };
}

// The mean colour of a rectangle given as shares of the picture (0..1).
export function meanColour(picture, x0, y0, x1, y1) {
  let r = 0, g = 0, b = 0, n = 0;
  for (let y = Math.floor(y0 * picture.height); y < Math.floor(y1 * picture.height); ++y)
    for (let x = Math.floor(x0 * picture.width); x < Math.floor(x1 * picture.width); ++x) {
      const i = (y * picture.width + x) * 3;
      r += picture.rgb[i]; g += picture.rgb[i + 1]; b += picture.rgb[i + 2]; ++n;
    }
  return [r / n, g / n, b / n];
}
