// Paraphrased from: https://github.com/uxsolutions/bootstrap-datepicker/issues/490
$('#start').datepicker({ format: 'dd/mm/yy' });
