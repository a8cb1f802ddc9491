-- Source: own example of the safe idiom, no public report
SELECT DATEPART(yy, order_date) AS order_year FROM orders;
