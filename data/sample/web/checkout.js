// Checkout page: card expiry and order timestamps.
function cardExpired(month, yy) {
  var now = new Date();
  return yy < now.getYear() || (yy == now.getYear() && month < now.getMonth() + 1);
}

function orderStamp() {
  return (Date.now() / 1000) | 0;
}

function footerYear() {
  return new Date().getFullYear();
}

function shortDate(d) {
  return d.toLocaleDateString("en-US", { year: "2-digit", month: "2-digit", day: "2-digit" });
}
