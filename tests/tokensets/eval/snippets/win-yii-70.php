// Paraphrased from: https://github.com/yiisoft/yii/issues/1211
if (strlen($year) === 2) {
    $year = $year < 70 ? $year + 2000 : $year + 1900;
}
