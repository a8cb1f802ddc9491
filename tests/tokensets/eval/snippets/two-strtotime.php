// Paraphrased from: https://github.com/Submitty/Submitty/issues/3402
$effective = strtotime($_POST['datestamp']);
$row['since'] = date('m/d/y', $effective);
