// Paraphrased from: https://github.com/ethersex/ethersex/pull/124
if ((year & 3) == 0 && month > 2)
    days++;
