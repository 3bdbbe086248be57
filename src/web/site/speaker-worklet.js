// The audio path's buffer: chunks of samples in, a steady stream out, silence while empty.
// Loaded twice: as the AudioWorklet's module, and on the page for a ScriptProcessorNode where
// worklets are not offered (a page not served from a secure origin).
'use strict';

class SampleQueue {
  constructor(sampleRate) {
    this.chunks = [];
    this.offset = 0;
    this.buffered = 0;
    this.playing = false;
    // Some margin against the page's uneven wake-ups, and a bound on the delay.
    this.prerollSamples = Math.round(sampleRate * 0.05);
    this.mostSamples = Math.round(sampleRate * 0.25);
  }

  push(chunk) {
    this.chunks.push(chunk);
    this.buffered += chunk.length;
    while (this.buffered > this.mostSamples && this.chunks.length > 1) {
      this.buffered -= this.chunks[0].length - this.offset;
      this.chunks.shift();
      this.offset = 0;
    }
  }

  fill(out) {
    if (!this.playing && this.buffered < this.prerollSamples) {
      out.fill(0);
      return;
    }
    this.playing = true;
    let i = 0;
    while (i < out.length && this.chunks.length > 0) {
      const chunk = this.chunks[0];
      const n = Math.min(out.length - i, chunk.length - this.offset);
      out.set(chunk.subarray(this.offset, this.offset + n), i);
      i += n;
      this.offset += n;
      this.buffered -= n;
      if (this.offset === chunk.length) {
        this.chunks.shift();
        this.offset = 0;
      }
    }
    if (i < out.length) {
      out.fill(0, i);
      this.playing = false;
    }
  }
}

if (typeof registerProcessor === 'function') {
  class SpeakerProcessor extends AudioWorkletProcessor {
    constructor() {
      super();
      this.queue = new SampleQueue(sampleRate);
      this.port.onmessage = (event) => this.queue.push(event.data);
    }
    process(inputs, outputs) {
      this.queue.fill(outputs[0][0]);
      return true;
    }
  }
  registerProcessor('vexshard-speaker', SpeakerProcessor);
} else {
  window.SampleQueue = SampleQueue;
}
