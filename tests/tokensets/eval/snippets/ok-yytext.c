// Source: own example of the safe idiom, no public report
yylval.text = strdup(yytext);
return yyleng > 0 ? TOKEN_WORD : 0;
