// Paraphrased from: https://github.com/moment/moment/issues/3665
const label = moment(day).format('W YYYY');
