// Paraphrased from: https://github.com/RocketChat/Rocket.Chat/pull/41752
export const timestampFromIsoTime = (year: string, month: string, day: string): number => {
  return (new Date(`${year}-${month}-${day}T00:00:00Z`).getTime() / 1000) | 0;
};
