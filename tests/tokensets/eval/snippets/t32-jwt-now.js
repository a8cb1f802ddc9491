// Paraphrased from: https://github.com/honojs/hono/pull/4754
export function isExpired(payload) {
  const now = (Date.now() / 1000) | 0;
  return payload.exp <= now;
}
