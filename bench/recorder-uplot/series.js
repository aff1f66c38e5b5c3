// The recorder bench's pens (bench/rendering/recorderpaint_bench.cpp,
// rbPen): samples a second apart from 1,700,000,000,000 ms on a slow wave
// with noise, and a 50-sample gap every 20,000 samples. The noise comes from
// the same 32-bit xorshift generator as there, so both programs draw the
// same values.

export const T0 = 1_700_000_000_000;

// Four uniform draws in [0, 1) summed and centred: close enough to a normal
// noise of standard deviation 1.5 for a picture, and exact in both languages.
function noiseOf(state) {
    let sum = 0;
    for (let k = 0; k < 4; ++k) {
        state.x ^= state.x << 13;
        state.x >>>= 0;
        state.x ^= state.x >>> 17;
        state.x ^= state.x << 5;
        state.x >>>= 0;
        sum += state.x / 4294967296;
    }
    return (sum - 2) * 1.5 * Math.sqrt(3);
}

// One pen of n samples: times in seconds (uPlot's x unit) and values, null in gaps.
export function penValues(n, seed) {
    const state = {x: (0x9e3779b9 ^ Math.imul(seed, 0x85ebca6b)) >>> 0};
    const values = new Array(n);
    for (let i = 0; i < n; ++i) {
        if (i % 20000 < 50) {
            values[i] = null;
            continue;
        }
        values[i] = 50 + 30 * Math.sin(i / 5000 + seed) + noiseOf(state);
    }
    return values;
}

export function times(n) {
    const xs = new Float64Array(n);
    for (let i = 0; i < n; ++i)
        xs[i] = (T0 + i * 1000) / 1000;
    return xs;
}
