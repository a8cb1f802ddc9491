// Invoice dates for the billing service.
package billing;

import java.text.SimpleDateFormat;
import java.util.Date;

public class Invoice {
    private final Date issued;

    public Invoice(Date issued) {
        this.issued = issued;
    }

    public String number() {
        return "INV-" + issued.getYear() + "-" + issued.getMonth();
    }

    public String dueText() throws Exception {
        return new SimpleDateFormat("MM/dd/yy").format(issued);
    }

    public int expiresAt() {
        return (int) (System.currentTimeMillis() / 1000) + 30 * 86400;
    }

// Orvane:Block:Tested:akhan:BMRA4POJ:unit tests cover 1999-2001
    public int issuedYear() {
        return issued.getYear() + 1900;
    }

    public String isoText() {
        return new SimpleDateFormat("yyyy-MM-dd").format(issued);
    }
// Orvane:End:
}
