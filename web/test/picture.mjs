// Compares two pictures of the same size in bands: both are shrunk to blocks of 30 x 30 pixels (the
// browser decodes and averages them), and they match when nearly every block's colour is close. Small
// differences of resampling, antialiasing and a frame of animation pass; a missing panel, wrong art or
// a shifted layout does not.
export async function comparePictures(page, a, b, { block = 30, tolerance = 24, share = 0.9 } = {}) {
  return page.evaluate(async ({ a, b, block, tolerance, share }) => {
    const load = (data) => new Promise((done, fail) => {
      const img = new Image();
      img.onload = () => done(img);
      img.onerror = () => fail(new Error('cannot decode a picture'));
      img.src = 'data:image/png;base64,' + data;
    });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    if (ia.width !== ib.width || ia.height !== ib.height)
      return { ok: false, why: `sizes differ: ${ia.width}x${ia.height} and ${ib.width}x${ib.height}` };
    const w = Math.ceil(ia.width / block), h = Math.ceil(ia.height / block);
    const shrink = (img) => {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      const g = c.getContext('2d');
      g.imageSmoothingEnabled = true;
      g.imageSmoothingQuality = 'high';
      g.drawImage(img, 0, 0, w, h);
      return g.getImageData(0, 0, w, h).data;
    };
    const pa = shrink(ia), pb = shrink(ib);
    let close = 0, worst = 0;
    for (let i = 0; i < w * h; i++) {
      const d = Math.max(Math.abs(pa[4 * i] - pb[4 * i]), Math.abs(pa[4 * i + 1] - pb[4 * i + 1]),
                         Math.abs(pa[4 * i + 2] - pb[4 * i + 2]));
      worst = Math.max(worst, d);
      if (d <= tolerance) close++;
    }
    const got = close / (w * h);
    return { ok: got >= share, why: `${(got * 100).toFixed(1)}% of the blocks match (at least ` +
                                    `${share * 100}% must; the worst differs by ${worst})` };
  }, { a: a.toString('base64'), b: b.toString('base64'), block, tolerance, share });
}
