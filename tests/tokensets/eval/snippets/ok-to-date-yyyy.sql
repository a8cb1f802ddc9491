-- Source: own example of the safe idiom, no public report
SELECT TO_DATE('2024-01-31', 'YYYY-MM-DD') FROM dual;
