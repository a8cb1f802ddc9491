// The fixed form, from: https://github.com/honojs/hono/pull/4754
const now = Math.floor(Date.now() / 1000);
