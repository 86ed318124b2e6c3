<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>Dialogs</name>
    <message>
        <source>Aviso</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Aguarde</source>
        <translation>Please wait</translation>
    </message>
</context>
<context>
    <name>EsperaConsulta</name>
    <message>
        <source>O banco de dados ainda está trabalhando nesta consulta.
Aguarde, ou cancele para interrompê-la.</source>
        <translation>The database is still working on this query.
Wait, or cancel to stop it.</translation>
    </message>
</context>
<context>
    <name>ReportPreview</name>
    <message>
        <source>Visualização</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Salvar PDF</source>
        <translation>Save PDF</translation>
    </message>
    <message>
        <source>Imprimir</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Primeira página</source>
        <translation>First page</translation>
    </message>
    <message>
        <source>Página anterior</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Próxima página</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>Última página</source>
        <translation>Last page</translation>
    </message>
    <message>
        <source>Página %1 de %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Arquivos PDF (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
</context>
<context>
    <name>TF_Bordero</name>
    <message>
        <source>Borderô</source>
        <translation>Bordereau</translation>
    </message>
    <message>
        <source>E&amp;mpresa</source>
        <translation>&amp;Company</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Tipo Entidade</source>
        <translation>Entity Type</translation>
    </message>
    <message>
        <source>Entidade Financeira</source>
        <translation>Financial Entity</translation>
    </message>
    <message>
        <source>Produto Financeiro</source>
        <translation>Financial Product</translation>
    </message>
    <message>
        <source>Número Borderô Banco</source>
        <translation>Bank Bordereau Number</translation>
    </message>
</context>
<context>
    <name>TF_Bordero_Detalhe</name>
    <message>
        <source>Detalhes Borderô</source>
        <translation>Bordereau Details</translation>
    </message>
    <message>
        <source>&amp;Liberação Crédito</source>
        <translation>Credit &amp;Release</translation>
    </message>
    <message>
        <source>Liberação Crédito</source>
        <translation>Credit Release</translation>
    </message>
    <message>
        <source>Negociações</source>
        <translation>Negotiations</translation>
    </message>
    <message>
        <source>Títulos</source>
        <translation>Receivables</translation>
    </message>
    <message>
        <source>Borderô</source>
        <translation>Bordereau</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Carteira</source>
        <translation>Portfolio</translation>
    </message>
    <message>
        <source>Número Borderô Banco</source>
        <translation>Bank Bordereau Number</translation>
    </message>
    <message>
        <source>Quantidade Títulos</source>
        <translation>Number of Receivables</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>&lt;Todos&gt;</source>
        <translation>&lt;All&gt;</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Bank Account</translation>
    </message>
    <message>
        <source>Produto Financeiro</source>
        <translation>Financial Product</translation>
    </message>
    <message>
        <source>Taxa</source>
        <translation>Fee</translation>
    </message>
    <message>
        <source>Valor Bruto</source>
        <translation>Gross Amount</translation>
    </message>
    <message>
        <source>Juros</source>
        <translation>Interest</translation>
    </message>
    <message>
        <source>Tarifa</source>
        <translation>Bank Charges</translation>
    </message>
    <message>
        <source>Recompra</source>
        <translation>Repurchase</translation>
    </message>
    <message>
        <source>Outras Taxas</source>
        <translation>Other Fees</translation>
    </message>
    <message>
        <source>Justificativa</source>
        <translation>Justification</translation>
    </message>
    <message>
        <source>Valor Líquido</source>
        <translation>Net Amount</translation>
    </message>
    <message>
        <source>Factoring</source>
        <translation>Factoring</translation>
    </message>
    <message>
        <source>Custo Registro</source>
        <translation>Registration Cost</translation>
    </message>
    <message>
        <source>Histórico</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Conta Contábil</source>
        <translation>Ledger Account</translation>
    </message>
    <message>
        <source>Objeto Custo</source>
        <translation>Cost Object</translation>
    </message>
    <message>
        <source>Data Liberação</source>
        <translation>Release Date</translation>
    </message>
    <message>
        <source> Movimento Bancário </source>
        <translation> Bank Transaction </translation>
    </message>
    <message>
        <source>Taxas</source>
        <translation>Fees</translation>
    </message>
    <message>
        <source>Título</source>
        <translation>Receivable</translation>
    </message>
    <message>
        <source>Retorno Carteira Cobrança</source>
        <translation>Returned to Collection</translation>
    </message>
    <message>
        <source>Desfazer Liberação</source>
        <translation>Undo Release</translation>
    </message>
    <message>
        <source>Empenho</source>
        <translation>Commitment</translation>
    </message>
    <message>
        <source>Remessa</source>
        <translation>Remittance</translation>
    </message>
    <message>
        <source>Instrução</source>
        <translation>Instruction</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Remove</translation>
    </message>
    <message>
        <source>Remessa Registro</source>
        <translation>Registration Remittance</translation>
    </message>
    <message>
        <source>Esp.</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Sacado</source>
        <translation>Debtor</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Emp.</source>
        <translation>Co.</translation>
    </message>
    <message>
        <source>Data Remessa</source>
        <translation>Remittance Date</translation>
    </message>
    <message>
        <source>Vencimento</source>
        <translation>Due Date</translation>
    </message>
    <message>
        <source>Dias Antecipação</source>
        <translation>Days in Advance</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>Legenda:</source>
        <translation>Legend:</translation>
    </message>
    <message>
        <source>Título retornado para a Carteira de Cobrança</source>
        <translation>Receivable returned to the collection portfolio</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
</context>
<context>
    <name>TF_DetailGrid2</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Adiciona</source>
        <translation>&amp;Adds</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Grava</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Modifica</source>
        <translation>&amp;Modify</translation>
    </message>
    <message>
        <source>Grava e insere um novo registro</source>
        <translation>Saves and inserts a new record</translation>
    </message>
    <message>
        <source>Grava e fecha a tela</source>
        <translation>Saves and closes the screen</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Closes the screen</translation>
    </message>
</context>
<context>
    <name>TF_EntryGrid2</name>
    <message>
        <source>&amp;Novo</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Altera</source>
        <translation>&amp;Change</translation>
    </message>
    <message>
        <source>&amp;Visualiza</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Exclui</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>&amp;Filtro</source>
        <translation>&amp;Filter</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Cria um novo registro</source>
        <translation>Creates a new record</translation>
    </message>
    <message>
        <source>Altera o registro corrente</source>
        <translation>Changes the current record</translation>
    </message>
    <message>
        <source>Exclui o registro corrente</source>
        <translation>Deletes the current record</translation>
    </message>
    <message>
        <source>Filtra os dados</source>
        <translation>Filters the data</translation>
    </message>
    <message>
        <source>Imprime relatório de conferência</source>
        <translation>Prints the checking report</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Closes the screen</translation>
    </message>
    <message>
        <source>Permissões</source>
        <translation>Permissions</translation>
    </message>
    <message>
        <source>Listagem %1</source>
        <translation>%1 Listing</translation>
    </message>
</context>
<context>
    <name>TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical information</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TF_FiltroGlobal</name>
    <message>
        <source>Filtro</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Igual</source>
        <translation>Equal</translation>
    </message>
    <message>
        <source>Diferente</source>
        <translation>Not equal</translation>
    </message>
    <message>
        <source>Menor</source>
        <translation>Less</translation>
    </message>
    <message>
        <source>Maior</source>
        <translation>Greater</translation>
    </message>
    <message>
        <source>Menor ou Igual</source>
        <translation>Less or Equal</translation>
    </message>
    <message>
        <source>Maior ou Igual</source>
        <translation>Greater or Equal</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starting with</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Containing</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ending with</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Range</translation>
    </message>
    <message>
        <source>E</source>
        <translation>AND</translation>
    </message>
    <message>
        <source>OU</source>
        <translation>OR</translation>
    </message>
    <message>
        <source>Abre Parênteses</source>
        <translation>Open Parenthesis</translation>
    </message>
    <message>
        <source>Fecha Parênteses</source>
        <translation>Close Parenthesis</translation>
    </message>
    <message>
        <source>&amp;Limpar</source>
        <translation>C&amp;lear</translation>
    </message>
    <message>
        <source>&amp;Restaurar</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>&amp;Adiciona &gt;&gt;</source>
        <translation>&amp;Add &gt;&gt;</translation>
    </message>
    <message>
        <source>&lt;&lt; &amp;Remove</source>
        <translation>&lt;&lt; &amp;Remove</translation>
    </message>
    <message>
        <source>Decrescente</source>
        <translation>Descending</translation>
    </message>
    <message>
        <source>Operadores</source>
        <translation>Operators</translation>
    </message>
    <message>
        <source>Campos disponíveis</source>
        <translation>Available fields</translation>
    </message>
    <message>
        <source>Critério</source>
        <translation>Criterion</translation>
    </message>
    <message>
        <source>Classificar por</source>
        <translation>Sort by</translation>
    </message>
    <message>
        <source>Critério de Seleção</source>
        <translation>Selection Criterion</translation>
    </message>
    <message>
        <source>Classificação</source>
        <translation>Sorting</translation>
    </message>
    <message>
        <source>Valor igual a</source>
        <translation>Value equal to</translation>
    </message>
    <message>
        <source>Diferente de</source>
        <translation>Not equal to</translation>
    </message>
    <message>
        <source>Menor que</source>
        <translation>Less than</translation>
    </message>
    <message>
        <source>Maior que</source>
        <translation>Greater than</translation>
    </message>
    <message>
        <source>Menor ou igual a</source>
        <translation>Less than or equal to</translation>
    </message>
    <message>
        <source>Maior ou igual a</source>
        <translation>Greater than or equal to</translation>
    </message>
    <message>
        <source>Valor Inicial</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Valor Final</source>
        <translation>To</translation>
    </message>
</context>
<context>
    <name>TF_Global_Form5</name>
    <message>
        <source>&lt;Inserir um Título&gt;</source>
        <translation>&lt;Insert a Title&gt;</translation>
    </message>
</context>
<context>
    <name>TF_PesquisaBase</name>
    <message>
        <source>Pesquisa </source>
        <translation>Search </translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancela</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>&amp;Localizar</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>&amp;Maiúsculas</source>
        <translation>&amp;Upper case</translation>
    </message>
    <message>
        <source>Mi&amp;núsculas</source>
        <translation>&amp;Lower case</translation>
    </message>
    <message>
        <source>&amp;Idêntico</source>
        <translation>&amp;Exact</translation>
    </message>
    <message>
        <source>Modo de Pesquisa:</source>
        <translation>Search Mode:</translation>
    </message>
    <message>
        <source>Conteúdo</source>
        <translation>Content</translation>
    </message>
    <message>
        <source>Considera o conteúdo do campo para executar a pesquisa</source>
        <translation>Searches anywhere in the field</translation>
    </message>
    <message>
        <source>Iniciado por</source>
        <translation>Starting with</translation>
    </message>
    <message>
        <source>Considera o início do campo para executar a pesquisa</source>
        <translation>Searches the start of the field</translation>
    </message>
    <message>
        <source>Finalizado por</source>
        <translation>Ending with</translation>
    </message>
    <message>
        <source>Considera o final do campo para executar a pesquisa</source>
        <translation>Searches the end of the field</translation>
    </message>
    <message>
        <source>&amp;Pesquisar</source>
        <translation>&amp;Search</translation>
    </message>
    <message>
        <source>Contendo</source>
        <translation>Containing</translation>
    </message>
    <message>
        <source>Iniciado</source>
        <translation>Starts with</translation>
    </message>
    <message>
        <source>Finalizado</source>
        <translation>Ends with</translation>
    </message>
    <message>
        <source>Localiza um registro</source>
        <translation>Finds a record</translation>
    </message>
    <message>
        <source>Ativos</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Inativos</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Todos</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Selecionar Todos</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>Nenhum</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Desmarcar Todos</source>
        <translation>Clear All</translation>
    </message>
    <message>
        <source>Inverter</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>Inverter Seleção</source>
        <translation>Invert Selection</translation>
    </message>
    <message>
        <source>OK	Enter</source>
        <translation>OK	Enter</translation>
    </message>
    <message>
        <source>Cancela	Esc</source>
        <translation>Cancel	Esc</translation>
    </message>
</context>
<context>
    <name>TF_ProcessarContabilizacaoInconsistencia</name>
    <message>
        <source>Relação Inconsistências Contabilização</source>
        <translation>Accounting Posting Inconsistencies</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Chave</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Espécie</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Documento</source>
        <translation>Document</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Inconsistências Contábeis</source>
        <translation>Accounting Inconsistencies</translation>
    </message>
    <message>
        <source>&amp;Imprime</source>
        <translation>&amp;Print</translation>
    </message>
    <message>
        <source>Imprimir o relatório</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>%1 a %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Período:</source>
        <translation>Period:</translation>
    </message>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Pag.:</source>
        <translation>Page:</translation>
    </message>
    <message>
        <source>Total:</source>
        <translation>Total:</translation>
    </message>
</context>
<context>
    <name>TF_Relatorio_Default</name>
    <message>
        <source>Emissão:</source>
        <translation>Issued:</translation>
    </message>
    <message>
        <source>Página:</source>
        <translation>Page:</translation>
    </message>
</context>
<context>
    <name>TF_RemessaCustodiaCheque</name>
    <message>
        <source>Enviar Arquivo Cheques em Custódia</source>
        <translation>Send Custody Checks File</translation>
    </message>
    <message>
        <source>Salvar arquivo de remessa</source>
        <translation>Save remittance file</translation>
    </message>
    <message>
        <source>Arquivos de remessa (*.REM);;Todos os arquivos (*)</source>
        <translation>Remittance files (*.REM);;All files (*)</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Pendentes</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>Enviados</source>
        <translation>Sent</translation>
    </message>
    <message>
        <source>Lotes</source>
        <translation>Batches</translation>
    </message>
    <message>
        <source>Cheques do lote</source>
        <translation>Checks of the batch</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Batch</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Nome da conta</source>
        <translation>Account name</translation>
    </message>
    <message>
        <source>Valor total</source>
        <translation>Total amount</translation>
    </message>
    <message>
        <source>Envio</source>
        <translation>Sent on</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>Linha magnética (CMC-7)</source>
        <translation>Magnetic line (CMC-7)</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Emissão</source>
        <translation>Issued</translation>
    </message>
    <message>
        <source>Vencimento</source>
        <translation>Due</translation>
    </message>
    <message>
        <source>CNPJ/CPF do emitente</source>
        <translation>Issuer&apos;s CNPJ/CPF</translation>
    </message>
    <message>
        <source>Enviar</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>File</translation>
    </message>
    <message>
        <source>%1 cheque(s) com problema</source>
        <translation>%1 check(s) with problems</translation>
    </message>
    <message>
        <source>Todos os cheques conferidos</source>
        <translation>All checks verified</translation>
    </message>
</context>
<context>
    <name>TF_RetornoCustodiaCheque</name>
    <message>
        <source>&amp;Consultar</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;All&gt;</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Arquivo de Retorno de Custódia de Cheque</source>
        <translation>Check Custody Return File</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Nome da conta</source>
        <translation>Account name</translation>
    </message>
    <message>
        <source>Retorno</source>
        <translation>Return</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
</context>
<context>
    <name>TF_RetornoCustodiaChequeDetalhe</name>
    <message>
        <source>&amp;Processar Retorno</source>
        <translation>&amp;Process Return</translation>
    </message>
    <message>
        <source>Agência</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Arquivo de retorno processado: %1 cheque(s) confirmado(s).</source>
        <translation>Return file processed: %1 check(s) confirmed.</translation>
    </message>
    <message>
        <source>Arquivo de retorno</source>
        <translation>Return file</translation>
    </message>
    <message>
        <source>Arquivo</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Arquivos de retorno (*.RET *.ret *.TXT *.txt);;Todos os arquivos (*)</source>
        <translation>Return files (*.RET *.ret *.TXT *.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Banco</source>
        <translation>Bank</translation>
    </message>
    <message>
        <source>Cheque</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Cheques do retorno</source>
        <translation>Checks of the return</translation>
    </message>
    <message>
        <source>Conta Corrente</source>
        <translation>Bank Account</translation>
    </message>
    <message>
        <source>Conta</source>
        <translation>Account</translation>
    </message>
    <message>
        <source>Escolher o arquivo de retorno</source>
        <translation>Choose the return file</translation>
    </message>
    <message>
        <source>Informe a conta corrente do retorno.</source>
        <translation>Enter the bank account of the return.</translation>
    </message>
    <message>
        <source>Informe o arquivo de retorno.</source>
        <translation>Enter the return file.</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>Lote</source>
        <translation>Batch</translation>
    </message>
    <message>
        <source>Número da Conta</source>
        <translation>Account Number</translation>
    </message>
    <message>
        <source>Processar Arquivo Retorno Inclusão Cheques em Custódia</source>
        <translation>Process Check Custody Inclusion Return File</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Valor</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>Vencimento</source>
        <translation>Due date</translation>
    </message>
</context>
<context>
    <name>TF_Single_Form5</name>
    <message>
        <source>&amp;Sair</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Fechar a tela</source>
        <translation>Closes the screen</translation>
    </message>
</context>
<context>
    <name>custody</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>CMC-7 inválido</source>
        <translation>Invalid CMC-7</translation>
    </message>
    <message>
        <source>CPF inválido</source>
        <translation>Invalid CPF</translation>
    </message>
    <message>
        <source>CNPJ inválido</source>
        <translation>Invalid CNPJ</translation>
    </message>
    <message>
        <source>Documento inválido</source>
        <translation>Invalid document</translation>
    </message>
    <message>
        <source>Documento com pontuação ou brancos: grave só os dígitos</source>
        <translation>Document with punctuation or blanks: store the digits only</translation>
    </message>
    <message>
        <source>CNPJ alfanumérico: o arquivo de custódia aceita só dígitos</source>
        <translation>Alphanumeric CNPJ: the custody file takes digits only</translation>
    </message>
</context>
<context>
    <name>host::MainWindow</name>
    <message>
        <source>Velta — Financeiro</source>
        <translation>Velta — Finance</translation>
    </message>
    <message>
        <source>Banco de dados: %1</source>
        <translation>Database: %1</translation>
    </message>
    <message>
        <source>Usuário: %1</source>
        <translation>User: %1</translation>
    </message>
    <message>
        <source>não carregado</source>
        <translation>not loaded</translation>
    </message>
    <message>
        <source>&amp;Financeiro</source>
        <translation>&amp;Finance</translation>
    </message>
    <message>
        <source>Borderôs</source>
        <translation>Bordereaux</translation>
    </message>
    <message>
        <source>Borderôs (janela independente)</source>
        <translation>Bordereaux (separate window)</translation>
    </message>
    <message>
        <source>Custódia de Cheques</source>
        <translation>Check Custody</translation>
    </message>
    <message>
        <source>Enviar Arquivo Cheques em Custódia</source>
        <translation>Send Custody Checks File</translation>
    </message>
    <message>
        <source>Arquivo de Retorno de Custódia de Cheque</source>
        <translation>Check Custody Return File</translation>
    </message>
    <message>
        <source>Sair</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>&amp;Opções</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>Idioma</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Borderôs de títulos a receber e arquivos de custódia de cheques</source>
        <translation>Bordereaux of receivable titles and check custody files</translation>
    </message>
    <message>
        <source>Empresa:</source>
        <translation>Company:</translation>
    </message>
    <message>
        <source>Usuário:</source>
        <translation>User:</translation>
    </message>
    <message>
        <source>Banco de dados:</source>
        <translation>Database:</translation>
    </message>
    <message>
        <source>Plug-in:</source>
        <translation>Plug-in:</translation>
    </message>
    <message>
        <source>Idioma:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Custódia de cheques:</source>
        <translation>Check custody:</translation>
    </message>
    <message>
        <source>%1 lote(s) pendente(s), %2 enviado(s)</source>
        <translation>%1 pending batch(es), %2 sent</translation>
    </message>
    <message>
        <source>Velta — Financeiro — servidor %1</source>
        <translation>Velta — Finance — server %1</translation>
    </message>
</context>
<context>
    <name>ui::TDBGrid</name>
    <message>
        <source>Nenhum registro</source>
        <translation>No records</translation>
    </message>
</context>
</TS>
