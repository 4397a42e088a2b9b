abc  

