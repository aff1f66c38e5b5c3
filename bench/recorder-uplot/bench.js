// uPlot drawing the recorder bench's series at the recorder bench's size
// (1600 × 600, pixel ratio 1) in node, through jsdom for the DOM and
// @napi-rs/canvas (Skia) for the canvas. Cold: a new chart with the data,
// first draw included; warm: the same chart's paths rebuilt and drawn again.
// Prints one line a case, "name median_ms min_ms", and writes each case's
// picture when PNG_DIR is set.
//
//   node bench.js [repetitions]

import {writeFileSync} from 'node:fs';
import {performance} from 'node:perf_hooks';
import {JSDOM} from 'jsdom';
import {createCanvas, Path2D} from '@napi-rs/canvas';
import {penValues, times} from './series.js';

const WIDTH = 1600;
const HEIGHT = 600;
const COLORS = ['#00CFF4', '#3FB6A8', '#7C93A6'];

const dom = new JSDOM('<!doctype html><html><body></body></html>', {pretendToBeVisual: true});
const {window} = dom;
window.devicePixelRatio = 1;
window.matchMedia = () => ({matches: false, addEventListener() {}, removeEventListener() {}});
for (const name of ['window', 'document', 'navigator', 'HTMLElement', 'CustomEvent', 'Event', 'getComputedStyle'])
    globalThis[name] = name === 'window' ? window : window[name];
globalThis.devicePixelRatio = 1;
globalThis.matchMedia = window.matchMedia;
globalThis.Path2D = Path2D;
globalThis.ResizeObserver = class { observe() {} unobserve() {} disconnect() {} };

// jsdom's canvas element with a Skia canvas behind it: its size and 2D context.
const canvasProto = window.HTMLCanvasElement.prototype;
const backing = new WeakMap();
const backingOf = el => {
    let c = backing.get(el);
    if (!c) {
        c = createCanvas(300, 150);
        backing.set(el, c);
    }
    return c;
};
Object.defineProperty(canvasProto, 'width', {get() { return backingOf(this).width; }, set(v) { backingOf(this).width = v; }});
Object.defineProperty(canvasProto, 'height', {get() { return backingOf(this).height; }, set(v) { backingOf(this).height = v; }});
canvasProto.getContext = function (kind) { return kind === '2d' ? backingOf(this).getContext('2d') : null; };

const {default: uPlot} = await import('uplot');

function optionsFor(penCount) {
    const series = [{}];
    for (let k = 0; k < penCount; ++k) {
        const primary = k === 0;
        series.push({
            label: `Pen ${k + 1}`,
            stroke: COLORS[k % 3],
            width: primary ? 2.5 : 1.6,
            spanGaps: false,
            points: {show: false},
            // The primary pen's area: the pen's colour fading to nothing at the bottom.
            fill: primary ? (u => {
                const g = u.ctx.createLinearGradient(0, u.bbox.top, 0, u.bbox.top + u.bbox.height);
                g.addColorStop(0, 'rgba(0, 207, 244, 0.14)');
                g.addColorStop(1, 'rgba(0, 207, 244, 0)');
                return g;
            }) : undefined,
        });
    }
    return {
        width: WIDTH,
        height: HEIGHT,
        pxAlign: 0,
        legend: {show: false},
        cursor: {show: false},
        series,
        axes: [{stroke: '#8FA3B3', grid: {stroke: 'rgba(143,163,179,0.12)'}},
               {stroke: '#8FA3B3', grid: {stroke: 'rgba(143,163,179,0.12)'}}],
    };
}

function dataFor(total, penCount) {
    const n = Math.floor(total / penCount);
    const data = [times(n)];
    for (let k = 0; k < penCount; ++k)
        data.push(penValues(n, k + 1));
    return data;
}

function median(xs) {
    const s = [...xs].sort((a, b) => a - b);
    return s[Math.floor(s.length / 2)];
}

// The end of the next draw: uPlot draws in a microtask after the constructor.
let drawnAt = 0;
const nextTurn = () => new Promise(resolve => setImmediate(resolve));

async function run(name, total, penCount, repetitions) {
    const data = dataFor(total, penCount);
    const opts = {...optionsFor(penCount), hooks: {draw: [() => { drawnAt = performance.now(); }]}};
    const host = document.createElement('div');
    document.body.appendChild(host);

    // Cold: a new chart, its scales, paths and first draw (in the microtask
    // the constructor queues).
    const cold = [];
    let chart = null;
    for (let r = 0; r < repetitions + 1; ++r) {
        chart?.destroy();
        const t0 = performance.now();
        chart = new uPlot(opts, data, host);
        await nextTurn();
        if (r > 0) // the first run warms the JIT
            cold.push(drawnAt - t0);
    }
    // Warm: the same chart's paths rebuilt (uPlot thins the points to the
    // pixel columns as it builds them) and drawn again.
    const warm = [];
    for (let r = 0; r < repetitions + 1; ++r) {
        const t0 = performance.now();
        chart.batch(() => chart.redraw(true, false));
        await nextTurn();
        if (r > 0)
            warm.push(drawnAt - t0);
    }
    if (process.env.PNG_DIR)
        writeFileSync(`${process.env.PNG_DIR}/uplot-${name}.png`, chart.ctx.canvas.toBuffer('image/png'));
    chart.destroy();
    console.log(`uplot_${name}_cold ${median(cold).toFixed(2)} ${Math.min(...cold).toFixed(2)}`);
    console.log(`uplot_${name}_warm ${median(warm).toFixed(2)} ${Math.min(...warm).toFixed(2)}`);
}

const repetitions = Number(process.argv[2] ?? 9);
await run('166650', 166_650, 3, repetitions);
await run('1M', 1_000_000, 1, repetitions);
